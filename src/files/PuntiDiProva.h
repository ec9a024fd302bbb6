#pragma once

#include <QByteArray>
#include <functional>

// Points on the write paths where a test steps in: to kill the process there, or to act meanwhile as another
// account would. The program sets no hook, and then a point costs one test of an empty function.
using GancioProva = std::function<void(const char* punto, const QByteArray& dettaglio)>;
void ImpostaGancioProva(GancioProva gancio);
void PuntoDiProva(const char* punto, const QByteArray& dettaglio = {});
