#pragma once
// The images of the nodes of the characteristic trees (the type editor's and the values
// engine's): each node keeps the index of its image in mglImoveis (a type icon or a kind
// icon) and of its state in mglStatusCarac (none, filled, empty, excluded); the node's icon
// shows both, the state first.
//
//   fgDefineImagemNo(no, fgIndiceIconeCarac(codes::tipo_caracteristica::Quantidade));
//   fgDefineEstadoNo(no, gIndiceStatusExcluido);
//   if (fgEstadoNo(no) == gIndiceStatusExcluido) ...

#include <QString>
#include <QStringList>
#include <stdexcept>

class QTreeWidgetItem;

// The state of a node that has none.
inline constexpr int kSemEstado = -1;

// Sets the state image of the node (kSemEstado for none) and redraws its icon.
void fgDefineEstadoNo(QTreeWidgetItem *no, int estado);
// The state image of the node; kSemEstado when none.
int fgEstadoNo(const QTreeWidgetItem *no);
// Sets the image of the node (an index in mglImoveis, -1 for none) and redraws its icon.
void fgDefineImagemNo(QTreeWidgetItem *no, int indice);
int fgImagemNo(const QTreeWidgetItem *no);

// The index in mglImoveis of the kind's icon (CAR_TIP 1 to 5); -1 for any other kind.
int fgIndiceIconeCarac(int carTip);

// The depth of the node: 0 for a top-level node.
int fgNivelNo(const QTreeWidgetItem *no);

// A save step that failed after telling the user and logging why: it unwinds the whole
// save, whose transaction then rolls back.
class GravacaoCaracAbortada : public std::runtime_error
{
public:
    GravacaoCaracAbortada() : std::runtime_error("Operation aborted") {}
};

// The stamp and the text, as every failure of these routines is logged. While a save holds
// a LogAposGravacao the line waits, stamped, for the save's end.
void fgGravaLogCarac(const QString &texto);

// Shows why a save step failed, logs it with the engine's text and unwinds the save. A step
// that told the user already (GravacaoCaracAbortada) only goes on unwinding.
[[noreturn]] void fgAbortaGravacaoCarac(const QString &mensagem, const std::exception &e);

// Holds the log lines of a save until it ends: writing the day's log reads the database,
// which a failed statement has made unusable on some engines until the rollback. Made
// before the save's transaction, so its end comes after the rollback.
class LogAposGravacao
{
public:
    LogAposGravacao();
    ~LogAposGravacao();
    LogAposGravacao(const LogAposGravacao &) = delete;
    LogAposGravacao &operator=(const LogAposGravacao &) = delete;

private:
    bool m_interno = false;
};

// The caption and the icons (fgMostraMensagem's kinds) of the characteristic windows'
// messages.
namespace mensagens_carac {
inline const QString kAtencao = QStringLiteral("Atenção !!");
inline constexpr int kIconeErro = 3;
inline constexpr int kIconePergunta = 2;
} // namespace mensagens_carac
