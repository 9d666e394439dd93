#pragma once
// The hand-over from the property search to the property tools (batch entries, printed
// forms, export files, portal feeds, the web database...). Each tool registers its opener
// by window name when the program starts; the search knows only the names. A tool whose
// window is not part of this program tells the user that its module is not available.
//
//   fgRegistraFerramentaImoveis(QStringLiteral("TfrmLancamentosImoveis"),
//                               [](const PedidoAbreFerramentaImoveis &p) {
//       TfrmLancamentosImoveis janela(p.dono);
//       janela.DefineArvore(p.arvore);
//       return janela.exec() == QDialog::Accepted;
//   });
//
// The tools read the tree through fgImoveisArvore and never change it.

#include "properties/tree/result_tree.h"

#include <QString>
#include <functional>

// What the search hands to a tool: the owner, the result tree and its count, plus the
// selected property's key and a mode some tools take.
struct PedidoAbreFerramentaImoveis : PedidoFerramentaImoveis
{
    int chave = 0;      // the selected property (0: none), or the record the tool opens
    int modo = 0;       // a tool's mode
    QString legenda;    // the selected property's caption or address, as the tool shows it
    // The adjustment period of the search's "Datas" page, as typed (the print options).
    QString inicioReajuste;
    QString fimReajuste;
};

// The opener answers whether the tool stored something.
using AbreFerramentaImoveisFn = std::function<bool(const PedidoAbreFerramentaImoveis &)>;

// Registers the opener of a tool window (an empty function removes it).
void fgRegistraFerramentaImoveis(const QString &janela, AbreFerramentaImoveisFn abre);
bool fgFerramentaImoveisDisponivel(const QString &janela);
// Opens the tool and answers what it answers. Without one registered, shows
// "O módulo de <modulo> não está disponível neste programa." and answers false. Errors of
// the tool reach the caller.
bool fgAbreFerramentaImoveis(const QString &janela, const QString &modulo, const PedidoAbreFerramentaImoveis &pedido);
