#pragma once
// The hand-over from the people search to the people tools (tenant profile, mailings, the
// agency web database, documents, reports...). The tools belong to windows built on their
// own; each registers its opener by window name when the program starts. The search knows
// only these names: a tool whose window is not part of this program falls back to the
// editor hand-over (fgAbreCadastro), which tells the user that the module is not available.
//
//   fgRegistraFerramentaPessoas(QStringLiteral("TfrmPerfilInquilino"), [](const PedidoFerramentaPessoas &p) {
//       TfrmPerfilInquilino perfil(p.dono);
//       perfil.Abre(p.chave, p.nome);
//       perfil.exec();
//   });
//
// A tool that walks the result reads the level-0 nodes of `arvore` (first node, then the
// next siblings) and their person objects through fgObjetoNo.

#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clPai;

struct PedidoFerramentaPessoas
{
    QWidget *dono = nullptr;               // the search window
    const QTreeWidget *arvore = nullptr;   // the result tree
    int quantidade = 0;                    // the number of persons found
    int chave = 0;                         // the selected node's key (0: none)
    QString nome;                          // the selected node's name
    int modo = 0;                          // a tool's mode (the DealerNet transfer: 1 people)
};

using AbreFerramentaFn = std::function<void(const PedidoFerramentaPessoas &)>;

// Registers the opener of a tool window (an empty function removes it).
void fgRegistraFerramentaPessoas(const QString &janela, AbreFerramentaFn abre);
bool fgFerramentaPessoasDisponivel(const QString &janela);
// Opens the tool; without one registered, the editor hand-over of that window name (the
// "not available" message of the module when none is registered either). Errors of the
// tool reach the caller.
bool fgAbreFerramentaPessoas(const QString &janela, const QString &modulo, const PedidoFerramentaPessoas &pedido);

// The object a result node carries (nullptr for a group node or a foreign item). The
// search that built the tree owns it.
clPai *fgObjetoNo(const QTreeWidgetItem *no);
void fgDefineObjetoNo(QTreeWidgetItem *no, clPai *objeto);
