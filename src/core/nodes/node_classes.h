#pragma once
// The node objects of the result trees. Every search window hangs one object per stored
// entity on its tree node and talks to it only through clPai's five operations: caption,
// open the registration window at a page, delete, rebuild the edit submenu, react to a
// menu item. A new node starts with every field 0, empty or none; whoever creates a node
// owns it and fills the fields it knows.
//
// The person and property nodes stand here with their fields; the tree operations of
// this base are still neutral (no caption, no window, no menu), and the registration
// windows they open arrive with their modules. The operations that other windows call
// directly on a node are in node_operations.h.

#include "platform/money/currency.h"

#include <QDateTime>
#include <QString>

class QMenu;
class QObject;

class clPai
{
public:
    virtual ~clPai();

    qint32 Isn = 0;        // key of the entity's main row
    QString Descricao;     // the entity's name or description as stored
    qint32 Tipo = 0;       // a kind code whose meaning each heir fixes

    // The node's caption.
    virtual void PegaDescricao(QString &descricao) { Q_UNUSED(descricao); }
    // Rights check, then the entity's registration window, modal, at that page.
    virtual void AbreCadastro(int pagina) { Q_UNUSED(pagina); }
    // Deletes the entity's row by key.
    virtual void ExcluiRegistro() {}
    // Rebuilds the submenu of sub-records under `item`; every entry's page is its data
    // and its click goes to ExecutaItemMenu of this node.
    virtual void MontaMenu(QMenu *item) { Q_UNUSED(item); }
    // The click of one of those entries: opens the registration window at its page.
    virtual void ExecutaItemMenu(QObject *sender) { Q_UNUSED(sender); }
};

// A person (TAB_PES). Descricao is PES_NOM; Tipo is PES_TIP_COD (0 natural, 1 legal).
class clPessoa : public clPai
{
public:
    QString CpfCnpj;           // PES_NUM_CPF_CGC as stored (or as a search masked it)
    qint32 EstadoCivil = 0;    // ECV_ISN
    qint32 Espolio = 0;        // PEF_TIP_ESP: 1 when the natural person is an estate
    QDateTime DataNascimento;  // PEF_DAT_NASC
    qint32 Inventariante = 0;  // PES_ISN_INV: the estate's executor, 0 when none
    qint32 Procurador = 0;     // PES_ISN_PROC: the person's attorney, 0 when none
    QString Email;             // PES_DES_MAIL
    QString Nome;              // PES_NOM again: the plain name the people tools read
};

// A property (TAB_IMO). Tipo is TIM_ISN; Descricao stays empty.
class clImovel : public clPai
{
public:
    qint32 Status = 0;          // IMO_STA
    qint32 Suspenso = 0;        // IMO_TIP_SUS: 1 suspended
    bool Reservado = false;     // written by VerificaReserva
    qint32 Finalidade = 0;      // FIN_ISN
    Currency ValorVenda;        // IMO_VAL_VEN
    Currency ValorAluguel;      // IMO_VAL_ALU
    Currency ValorCondominio;   // IMO_VAL_CDM
    Currency Area;              // IMO_VAL_ARE
    QString Logradouro;         // IMO_DES_LOG
    QString TipoLogradouro;     // LOG_DES_TIP
    QString Numero;             // IMO_NUM_END
    QString Complemento;        // IMO_DES_COM
    QString TipoImovel;         // TIM_DES
    QString TipoImovelAbreviado; // TIM_DES_ABR
    QString Bairro;             // IMO_DES_BAI
    qint32 ContratoAdm = 0;     // CTA_ISN
    qint32 Contrato = 0;        // CON_ISN, the current contract
    QString Observacao;         // a free note a search may attach
    QString CodigoEspecial;     // IMO_COD_ESP
    qint32 Filial = 0;          // FIL_ISN
    QString NomeFilial;         // FIL_NOM

    // Reserved is true exactly when a valid reservation (state 1, not yet expired) lists
    // this property. A database error reaches the caller. (node_operations.cpp)
    void VerificaReserva();
};
