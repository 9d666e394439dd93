#pragma once
// The data of the owner-parameters window: the owner's complementary record TAB_PRO (how
// an owner is paid and taxed), the people with their formatted document, the kinds of
// transfer, the banks and the agencies.
//
//   TDMCadCarProprietario dm(janela);     // opens the people, transfer kinds and banks
//   dm.qryProprietario.param("PRO_ISN") = proIsn;
//   dm.qryProprietario.open();            // the window opens the owner row and the agencies
//   dm.qryProprietario.text("CPF_CGC");   // "123.456.789-09" or "11.222.333/0001-81"

#include "platform/db/dataset.h"

#include <QObject>

class TDMCadCarProprietario : public QObject
{
    Q_OBJECT

public:
    explicit TDMCadCarProprietario(QObject *parent = nullptr);
    ~TDMCadCarProprietario() override;

    DataSet qryProprietario;   // TAB_PRO by PRO_ISN, with the person's name and document
    DataSet qryPessoas;        // every person, by name, with CPF_CGC
    DataSet qryTipoRepasse;
    DataSet qryBancos;
    DataSet qryAgencias;
};

// The module of the open owner-parameters window.
inline TDMCadCarProprietario *DMCadCarProprietario = nullptr;
