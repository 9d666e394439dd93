#pragma once
// "Parâmetros de geração de mala direta": the Word merge of the properties listed by the
// property search, addressed to each property's tenant, guarantors or owners. Every record
// carries the recipient (five fields named after the kind), the property's address and
// contracts, and nine of its dates; a property gives one record for its tenant and one
// per guarantor or owner.
//
//   TfrmParametrosMalaDireta janela(busca);   // the property search owns it
//   janela.trvImoveis = busca->trvImoveis;     // the level-0 nodes carry clImovel objects
//   janela.ObjetoNo = objetoDoNo;              // the object of a result node
//   janela.exec();
//
// It lives in the core so that the property module, which opens it, reaches it.

#include "core/merges/merge_window.h"

#include <QStringList>
#include <QVector>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class clImovel;
class clPai;

// The recipient kinds of the merge (the items of "Destinatário da Mala Direta:" are in
// another order: "Inquilino", "Proprietário", "Fiador").
enum class DestinatarioMala { Inquilino = 1, Fiador = 2, Proprietario = 3 };

// The 21 field names for the kind, in the records' order.
QStringList fgCamposMalaDiretaImoveis(DestinatarioMala tipo);
// The records of a property for the kind: one for the tenant (also when there is none),
// one per guarantor or owner (one with empty person values when there is none). A database
// error reaches the caller.
QVector<QStringList> fgRegistrosMalaDiretaImovel(const clImovel &imovel, DestinatarioMala tipo);

class TfrmParametrosMalaDireta : public JanelaMalaDireta
{
    Q_OBJECT

public:
    static constexpr int AlturaFechada = 139;
    static constexpr int AlturaAberta = 201;

    // Reads the models directory, the destination until the user chooses a file. A
    // database error reaches the caller.
    explicit TfrmParametrosMalaDireta(QWidget *owner);

    const QTreeWidget *trvImoveis = nullptr;
    std::function<clPai *(const QTreeWidgetItem *)> ObjetoNo;

    DestinatarioMala Destinatario() const;
    // The records of every listed property; false when the user cancelled.
    bool CarregaDadosImoveis(DestinatarioMala tipo, QVector<QStringList> &registros);
    void GeraMalaDiretaWord();

protected:
    void Gerar() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    RadioGroup *rdgDestinatario = nullptr;
};
