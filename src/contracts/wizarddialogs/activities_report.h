#pragma once
// "Relatório de Atividades Comerciais": every main activity, by name, with its secondary
// activities under it; a main activity without secondary ones prints its line only.

#include "platform/db/dataset.h"
#include "platform/report/report.h"

class QWidget;

class TRE_LocATC
{
public:
    // Opens the query of the report; a database error reaches the caller.
    TRE_LocATC();
    ~TRE_LocATC();

    DataSet QR_REL;
    report::Report RR_REL;

    void Preview(QWidget *parent);
};
