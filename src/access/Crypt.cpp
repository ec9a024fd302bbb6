#include "access/Crypt.h"
