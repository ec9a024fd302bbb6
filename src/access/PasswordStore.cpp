#include "access/PasswordStore.h"
