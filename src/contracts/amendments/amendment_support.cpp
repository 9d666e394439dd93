/*
 * Builds the captions, buttons, groups and date edits shared by the amendment dialogs, and turns
 * what their controls hold into plain values. The base dialog widens itself to fit its title and
 * has its contract read from showEvent, so a caller sets the public state before showing it. The
 * reading helpers report a missing entry as nullopt or 0 and leave any message to the caller.
 */
#include "contracts/amendments/amendment_support.h"

#include "core/services/event_log.h"
#include "core/services/session.h"
#include "core/text/text_helpers.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

void DialogoAlteracaoContrato::showEvent(QShowEvent *event)
{
    // The window frame shows the title in bold beside its icon and buttons: a dialog
    // narrower than that gets its title cut ("Alteração… Contrato").
    QFont negrito = font();
    negrito.setBold(true);
    // The bold title's width plus 160 for the rest of the frame: a title 240 wide asks for 400.
    const int larguraTitulo = QFontMetrics(negrito).horizontalAdvance(windowTitle()) + 160;
    if (width() < larguraTitulo)
        resize(larguraTitulo, height());
    QDialog::showEvent(event);
    // Carrega has to set m_carregado itself; while the flag stays false, each further show reads
    // the contract again.
    if (!m_carregado)
        Carrega();
}

void DialogoAlteracaoContrato::GravaEventoChamador(int conIsn) const
{
    if (EventoChamador.tipo != 0)
        fgGravaEvento(EventoChamador.tipo, EventoChamador.historico, gPesIsnUsuario, 0, 3, conIsn);
}

namespace alteracao {

QLabel *rotuloAlteracao(const QString &texto, QWidget *pai, const char *nome)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QPushButton *botaoAlteracao(const char *nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Qt makes a dialog's push buttons auto-default, so without this Enter in an edit could press
    // one.
    b->setAutoDefault(false);
    return b;
}

QGroupBox *caixaContratoAlteracao(QLabel *&stx, QWidget *pai)
{
    auto *caixa = new QGroupBox(QStringLiteral("Contrato"), pai);
    stx = rotuloAlteracao(QString(), caixa, "stxContrato");
    stx->setAlignment(Qt::AlignCenter);
    auto *l = new QVBoxLayout(caixa);
    l->addWidget(stx);
    return caixa;
}

RadioGroup *grupoAlteracao(const char *nome, const QString &titulo, const QStringList &itens, QWidget *pai, int colunas)
{
    auto *g = new RadioGroup(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    g->setItems(itens);
    g->setColumns(colunas);
    return g;
}

MaskEdit *dataAlteracao(const char *nome, QWidget *pai)
{
    auto *e = new MaskEdit(QStringLiteral("99/99/9999"), pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

std::optional<QDate> dataDoEdit(const MaskEdit *edit)
{
    const QString texto = edit->text();
    if (edit->isBlank() || texto == kDataVazia || texto.trimmed().isEmpty())
        return std::nullopt;
    // An impossible date such as 31/02/2024 gives a filled optional holding an invalid QDate, so a
    // caller must test isValid() too.
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

std::optional<Currency> moedaDigitada(const QString &texto)
{
    const QString numeros = fgSomenteNumerosVirgula(texto);
    if (numeros.isEmpty())
        return std::nullopt;
    return Currency::parse(numeros);
}

int chaveEscolhida(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return 0;
    const int chave = combo->currentData().toInt();
    return chave > 0 ? chave : 0;
}

void selecionaChave(QComboBox *combo, int chave)
{
    // findData gives -1 for a key that is not in the list, which also clears the selection.
    combo->setCurrentIndex(chave > 0 ? combo->findData(chave) : -1);
}

} // namespace alteracao
