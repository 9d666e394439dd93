#pragma once
// What the financial and instalment pages of the contract wizard decide without a window:
// the due day a first due date gives, and the calculator the instalment page starts.

#include <QDate>
#include <QString>
#include <QStringList>

// The due day of the plan from its first due date: the date's day, editable only when the
// date is the last day of its month (the user may keep it or type 31 for "last day").
struct DiaVencimentoPlano
{
    int Dia = 0;
    bool Editavel = false;
};
DiaVencimentoPlano fgDiaVencimentoDaData(const QDate &data);

// The calculator to start: the configured command split into program and arguments (no
// shell), or the first of the usual desktop calculators found on the search path. Empty
// when there is none. `caminho` is the search path ("" the process's PATH).
QStringList fgComandoCalculadora(const QString &configurado, const QString &caminho = QString());

// Starts the calculator as a detached process; false, with the message shown, when no
// calculator is found or it cannot be started.
bool fgIniciaCalculadora();

// The message shown when no calculator is found.
inline const QString kSemCalculadora =
    QStringLiteral("Nenhuma calculadora foi encontrada. Informe o comando da calculadora na configuração "
                   "(tools/calculator ou ZORVAN_CALCULATOR).");
