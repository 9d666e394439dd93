/*
 * Builds the settings form and moves its values between the TAB_ZRV row, the edited copy m_linha
 * and the controls. FormActivate fills the copy from the database and mostraLinha shows it; ticks
 * and file names go into the copy as the user makes them, while a typed date waits for aceitaData.
 * Both buttons run xpbtFecharClick, which takes the pending dates, lets gravaLinha write the copy
 * in one transaction and closes only when that succeeds. The flag m_alterada ties the two
 * directions together: while it is set, coming back to the window does not reload the row.
 */
#include "sync/settings_window.h"

#include "core/dates/dates.h"
#include "core/services/data_module.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/mask_edit.h"
#include "sync/main_window.h"
#include "sync/update_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kMascaraData = QStringLiteral("99/99/9999");
const QString kDigitos = QStringLiteral("0123456789");

// The columns the window edits, in the order they are saved.
const char *const kColunasChave[] = {"ZRV_TIP_PES", "ZRV_TIP_ATU_IMO", "ZRV_TIP_CTA_PAG", "ZRV_TIP_CTA_REC",
                                     "ZRV_TIP_CRS"};
// Paired by position with kColunasChave and kOrdemModulosConfiguracao: gravaLinha reads all three
// with one index, so an entry added or moved in one must be added or moved in the others.
const char *const kColunasNome[] = {"ZRV_NOM_ARQ_PES", "ZRV_NOM_ARQ_IMO", "ZRV_NOM_ARQ_CPAG", "ZRV_NOM_ARQ_CREC",
                                    "ZRV_NOM_ARQ_CRES"};
// The module of each switch and name column above, in the same order.
const int kOrdemModulosConfiguracao[] = {mdPessoas, mdImoveis, mdContasPagar, mdContasReceber, mdCentroResultado};
// Start and end alternate, two columns per period, in the order of the groups on the page
// "Financeiro"; the constructor hands them out by counting.
const char *const kColunasData[] = {"ZRV_DAT_INI_CTA_PAG", "ZRV_DAT_FIM_CTA_PAG", "ZRV_DAT_INI_CTA_REC",
                                    "ZRV_DAT_FIM_CTA_REC", "ZRV_DAT_INI_CRS",     "ZRV_DAT_FIM_CRS"};

// The set-text rule of a date field, over the window's copy of the row.
class CampoDataDaLinha : public DateFieldHost
{
public:
    // Holds a reference to the window's row, so what the date rule sets lands in m_linha at once
    // and the object must not outlive the row.
    CampoDataDaLinha(QHash<QString, QVariant> &linha) : m_linha(linha) {}

    bool isEditing() const override { return true; }    // typing in a field edits the row
    void setFieldNull(const QString &field) override { m_linha[field] = QVariant(); }
    void setFieldDate(const QString &field, const QDateTime &value) override { m_linha[field] = value; }
    // The row keeps the field's previous value; the other changes of the row stay.
    void cancelEdit() override { cancelada = true; }

    // Read by aceitaData after the rule has run, to tell a refused text from an accepted one.
    bool cancelada = false;

private:
    QHash<QString, QVariant> &m_linha;
};

// Gives "pZRV_TIP_PES" for ZRV_TIP_PES. The statements in gravaLinha spell the same prefix as ":p"
// in their text, so both must change together.
QString parametro(const char *coluna)
{
    return QStringLiteral("p") + QLatin1String(coluna);
}

} // namespace

TfrmConfiguracoes::TfrmConfiguracoes(QWidget *parent) : MdiChildWindow(parent)
{
    setObjectName(QStringLiteral("frmConfiguracoes"));
    setWindowTitle(QStringLiteral("Configurações"));

    pgcConfiguracoes = new QTabWidget(this);
    pgcConfiguracoes->setObjectName(QStringLiteral("pgcConfiguracoes"));

    // --- page "Sistema" ---
    auto *sistema = new QWidget;
    sistema->setObjectName(QStringLiteral("tbsSistema"));
    auto *colunaSistema = new QVBoxLayout(sistema);

    auto *grpUltima = new QGroupBox(QStringLiteral("Ultima atualização"), sistema);
    grpUltima->setObjectName(QStringLiteral("grpUltimaAtualizacao"));
    auto *linhaUltima = new QHBoxLayout(grpUltima);
    medDataUltAtu = new MaskEdit(kMascaraData, grpUltima);
    medDataUltAtu->setObjectName(QStringLiteral("medDataUltAtu"));
    // The date and hour of the last update are for reading only; FormActivate fills them and
    // saving does not touch them.
    medDataUltAtu->setEnabled(false);
    medDataUltAtu->setFixedWidth(100);
    medHoraUltAtu = new QLineEdit(grpUltima);
    medHoraUltAtu->setObjectName(QStringLiteral("medHoraUltAtu"));
    medHoraUltAtu->setEnabled(false);
    medHoraUltAtu->setFixedWidth(60);
    linhaUltima->addWidget(medDataUltAtu);
    linhaUltima->addWidget(new QLabel(QStringLiteral("as"), grpUltima));
    linhaUltima->addWidget(medHoraUltAtu);
    linhaUltima->addWidget(new QLabel(QStringLiteral("hrs"), grpUltima));
    linhaUltima->addStretch(1);

    auto *grpModulos = new QGroupBox(QStringLiteral("Na próxima atualização, gerar dados de"), sistema);
    grpModulos->setObjectName(QStringLiteral("grpModulos"));
    auto *grade = new QGridLayout(grpModulos);
    criaModulo(grpModulos, grade, 0, "dbckbPessoas", QStringLiteral("Pessoas"), "dbedNomeArqPes", kColunasChave[0],
               kColunasNome[0]);
    criaModulo(grpModulos, grade, 1, "dbckbImoveis", QStringLiteral("Imóveis"), "dbEdNomeArqImo", kColunasChave[1],
               kColunasNome[1]);
    criaModulo(grpModulos, grade, 2, "dbckbContasPagar", QStringLiteral("Contas a pagar"), "dbedNomeArqCPag",
               kColunasChave[2], kColunasNome[2]);
    criaModulo(grpModulos, grade, 3, "dbckbreceber", QStringLiteral("Contas a receber"), "dbedNomeArqCRec",
               kColunasChave[3], kColunasNome[3]);
    criaModulo(grpModulos, grade, 4, "dbckbCentroResult", QStringLiteral("Centro de resultado"), "dbedNomeArqCRes",
               kColunasChave[4], kColunasNome[4]);
    grade->setColumnStretch(4, 1);

    colunaSistema->addWidget(grpUltima);
    colunaSistema->addWidget(grpModulos);
    colunaSistema->addStretch(1);

    // --- page "Financeiro" ---
    auto *financeiro = new QWidget;
    financeiro->setObjectName(QStringLiteral("tbsFinanceiro"));
    auto *colunaFinanceiro = new QVBoxLayout(financeiro);
    const struct
    {
        const char *grupo;
        const char16_t *titulo;
        const char *inicio;
        const char *fim;
    } periodos[] = {
        {"grpContasPagar", u"Periodo para contas a pagar", "DBEdit1", "DBEdit2"},
        {"grpContasReceber", u"Periodo para contas a receber", "DBEdit3", "DBEdit4"},
        {"grpCentroResultado", u"Periodo para centro de resultado", "DBEdit5", "DBEdit6"},
    };
    // Runs on across the groups: the first takes columns 0 and 1, the second 2 and 3, the third 4
    // and 5. Each increment stands in its own statement, so start comes before end.
    int coluna = 0;
    for (const auto &p : periodos) {
        auto *grupo = new QGroupBox(QString::fromUtf16(p.titulo), financeiro);
        grupo->setObjectName(QLatin1String(p.grupo));
        auto *linha = new QHBoxLayout(grupo);
        linha->addWidget(criaCampoData(grupo, p.inicio, kColunasData[coluna++]));
        linha->addWidget(new QLabel(QStringLiteral("a"), grupo));
        linha->addWidget(criaCampoData(grupo, p.fim, kColunasData[coluna++]));
        linha->addStretch(1);
        colunaFinanceiro->addWidget(grupo);
    }
    colunaFinanceiro->addStretch(1);

    pgcConfiguracoes->addTab(sistema, QStringLiteral("Sistema"));
    pgcConfiguracoes->addTab(financeiro, QStringLiteral("Financeiro"));
    pgcConfiguracoes->setCurrentIndex(0);

    xpbtSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    xpbtSalvar->setObjectName(QStringLiteral("xpbtSalvar"));
    xpbtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    xpbtFechar->setObjectName(QStringLiteral("xpbtFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(xpbtSalvar);
    botoes->addWidget(xpbtFechar);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(pgcConfiguracoes, 1);
    principal->addLayout(botoes);

    // As the system always had it, both buttons save and close.
    connect(xpbtSalvar, &QPushButton::clicked, this, &TfrmConfiguracoes::xpbtFecharClick);
    connect(xpbtFechar, &QPushButton::clicked, this, &TfrmConfiguracoes::xpbtFecharClick);

    // The boxes are created unticked and nothing has toggled yet, so the file name lines have to
    // be hidden here to match them.
    for (const LinhaModulo &m : m_modulos)
        mostraNomeArquivo(m, false);
}

TfrmConfiguracoes::~TfrmConfiguracoes() = default;

// Makes one line of the module grid and appends it to m_modulos. The two columns are kept with the
// controls, so showing and editing need no knowledge of which module the line belongs to.
void TfrmConfiguracoes::criaModulo(QWidget *pai, QGridLayout *grade, int linha, const char *caixa,
                                   const QString &texto, const char *edit, const char *coluna,
                                   const char *colunaNome)
{
    LinhaModulo m;
    m.colunaChave = QLatin1String(coluna);
    m.colunaNome = QLatin1String(colunaNome);
    m.caixa = new QCheckBox(texto, pai);
    m.caixa->setObjectName(QLatin1String(caixa));
    m.rotulo = new QLabel(QStringLiteral("Nome do arquivo:"), pai);
    m.rotulo->setObjectName(QLatin1String(edit) + QStringLiteral("Rotulo"));
    m.nome = new QLineEdit(pai);
    m.nome->setObjectName(QLatin1String(edit));
    m.nome->setMaxLength(64);
    m.nome->setMinimumWidth(220);
    m.extensao = new QLabel(QStringLiteral(".csv"), pai);
    m.extensao->setObjectName(QLatin1String(edit) + QStringLiteral("Extensao"));
    grade->addWidget(m.caixa, linha, 0);
    grade->addWidget(m.rotulo, linha, 1);
    grade->addWidget(m.nome, linha, 2);
    grade->addWidget(m.extensao, linha, 3);

    // The line of the file name follows the box, whether the user ticks it or the row
    // gives it its state; only the user's tick changes the row.
    const int indice = int(m_modulos.size());
    connect(m.caixa, &QCheckBox::toggled, this, [this, indice](bool marcada) {
        mostraNomeArquivo(m_modulos[indice], marcada);
    });
    // Qt sends clicked for the user's action but not for setChecked, so filling the form from the
    // row does not mark it as changed.
    connect(m.caixa, &QCheckBox::clicked, this, [this, indice](bool marcada) {
        m_linha[m_modulos[indice].colunaChave] = marcada ? 1 : 0;
        m_alterada = true;
    });
    // An emptied name is stored as null and saved as NULL, not as an empty string. Text put in by
    // setText does not send textEdited.
    connect(m.nome, &QLineEdit::textEdited, this, [this, indice](const QString &texto) {
        m_linha[m_modulos[indice].colunaNome] = texto.isEmpty() ? QVariant() : QVariant(texto);
        m_alterada = true;
    });
    m_modulos.append(m);
}

// Makes a date field bound to one column of the row and registers it in m_datas, where the key
// filter, the display and the saving find it.
MaskEdit *TfrmConfiguracoes::criaCampoData(QWidget *pai, const char *nome, const char *coluna)
{
    auto *edit = new MaskEdit(kMascaraData, pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setFixedWidth(100);
    edit->installEventFilter(this);
    const int indice = int(m_datas.size());
    m_datas.append(CampoData{edit, QLatin1String(coluna), false});
    // Typing only marks the field; an unfinished date is not parsed here. Setting m_alterada
    // already protects the half-typed text from a reload by FormActivate.
    connect(edit, &QLineEdit::textEdited, this, [this, indice] {
        m_datas[indice].digitado = true;
        m_alterada = true;
    });
    // Qt sends this on Enter as well as on leaving the field; aceitaData ignores it when nothing
    // was typed since the last time.
    connect(edit, &QLineEdit::editingFinished, this, [this, indice] { aceitaData(m_datas[indice]); });
    return edit;
}

void TfrmConfiguracoes::mostraNomeArquivo(const LinhaModulo &m, bool visivel)
{
    m.rotulo->setVisible(visivel);
    m.nome->setVisible(visivel);
    m.extensao->setVisible(visivel);
}

bool TfrmConfiguracoes::eventFilter(QObject *watched, QEvent *e)
{
    // The date fields take digits only; the mask supplies the slashes. Keys that edit or
    // move (backspace, delete, arrows) are no typed characters and pass.
    if (e->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent *>(e)->text();
        // A "7" passes, while "a" or "/" is swallowed by returning true. Backspace carries a
        // control character and the arrows carry no text, so neither meets the condition.
        if (!texto.isEmpty() && texto.at(0).isPrint() && !kDigitos.contains(texto.at(0))) {
            for (const CampoData &c : m_datas)
                if (c.edit == watched)
                    return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmConfiguracoes::FormActivate()
{
    // Changes the user has not saved yet are not thrown away by coming back to the window
    // (closing an error box activates it again).
    if (m_alterada)
        return;
    try {
        Query qryConf;
        qryConf.requestLive = true;
        qryConf.sql(QStringLiteral("SELECT * FROM TAB_ZRV ORDER BY ZRV_ISN"));
        qryConf.open();
        // On an empty table the copy stays empty, and each column then reads as null: boxes
        // unticked, names and dates blank.
        m_linha.clear();
        // Also decides how gravaLinha saves: UPDATE of m_isn when a row was read, INSERT
        // otherwise.
        m_temLinha = !qryConf.eof();
        m_isn = 0;
        QDateTime ultima;
        if (m_temLinha) {
            m_isn = qryConf.field(QStringLiteral("ZRV_ISN")).asInteger();
            for (const char *c : kColunasChave) {
                const Field f = qryConf.field(QLatin1String(c));
                // Null is kept apart from 0. Both show an unticked box, but a switch the user
                // leaves alone goes back to the database as it came.
                m_linha[QLatin1String(c)] = f.isNull() ? QVariant() : QVariant(f.asInteger());
            }
            for (const char *c : kColunasNome) {
                const Field f = qryConf.field(QLatin1String(c));
                // A fixed-length column comes padded on some servers; the blanks are no part of the name.
                m_linha[QLatin1String(c)] = f.isNull() ? QVariant() : QVariant(f.asString().trimmed());
            }
            for (const char *c : kColunasData) {
                const Field f = qryConf.field(QLatin1String(c));
                m_linha[QLatin1String(c)] = f.isNull() ? QVariant() : QVariant(f.asDateTime());
            }
            // This column is in none of the three lists, so it is shown here but not part of what
            // gravaLinha writes.
            ultima = qryConf.field(QStringLiteral("ZRV_DAT_ULT_ATU")).asDateTime();
        }
        // Without a row ultima is an invalid date, hence the test of m_temLinha first. A value not
        // later than zeroDateTime() counts as no update and leaves both fields blank.
        if (m_temLinha && ultima > zeroDateTime()) {
            medDataUltAtu->setText(ultima.toString(QStringLiteral("dd/MM/yyyy")));
            medHoraUltAtu->setText(ultima.toString(QStringLiteral("hh:mm")));
        } else {
            medDataUltAtu->setText(kDataVazia);
            medHoraUltAtu->clear();
        }
        mostraLinha();
    } catch (const std::exception &e) {
        fgMostraErroBDE(e, 3);
    }
}

// Brings the controls in line with m_linha without marking the window as changed, because the
// signals that set m_alterada come only from the user's own input.
void TfrmConfiguracoes::mostraLinha()
{
    for (const LinhaModulo &m : m_modulos) {
        // Only 1 switches a module on; a null or absent value converts to 0.
        const bool marcada = m_linha.value(m.colunaChave).toInt() == 1;
        m.caixa->setChecked(marcada);
        // Needed besides the toggled handler, which stays silent when setChecked leaves the box in
        // the state it already had.
        mostraNomeArquivo(m, marcada);
        m.nome->setText(m_linha.value(m.colunaNome).toString());
    }
    for (CampoData &c : m_datas)
        mostraData(c);
}

void TfrmConfiguracoes::mostraData(CampoData &c)
{
    const QVariant v = m_linha.value(c.coluna);
    const QDateTime d = v.toDateTime();
    // A null and a zero date both show the empty mask, so the user sees no difference between
    // them.
    c.edit->setText(v.isNull() || isZeroDate(d) ? kDataVazia : d.toString(QStringLiteral("dd/MM/yyyy")));
    // The text now equals the row, so leaving the field must not send it through the date rule
    // again.
    c.digitado = false;
}

// Returns true at once for a field not typed in, so a stored date is not parsed back from its
// displayed text.
bool TfrmConfiguracoes::aceitaData(CampoData &c)
{
    if (!c.digitado)
        return true;
    // Cleared first: the error box takes the focus and ends the editing a second time.
    c.digitado = false;
    CampoDataDaLinha campo(m_linha);
    // The rule answers through the host object: setFieldDate or setFieldNull changes the row,
    // cancelEdit leaves it alone and sets cancelada.
    fgValidaCampoData(campo, c.coluna, c.edit->text());
    // Redrawn from the row in both cases: an accepted date appears in its full form, a refused
    // text gives way to the previous value.
    mostraData(c);
    return !campo.cancelada;
}

bool TfrmConfiguracoes::aceitaDatas()
{
    bool todas = true;
    // The call stands before "&& todas" on purpose: the other way round, the first refused date
    // would short-circuit the rest and leave them untaken.
    for (CampoData &c : m_datas)
        todas = aceitaData(c) && todas;
    return todas;
}

void TfrmConfiguracoes::xpbtFecharClick()
{
    // A date still being typed is taken first, as leaving its field would; a text that is
    // no date has shown its message and the row is not saved.
    if (!aceitaDatas())
        return;
    // After a refusal or an error gravaLinha has already shown its message, so nothing more is
    // reported here.
    if (!gravaLinha())
        return;
    close();
}

bool TfrmConfiguracoes::gravaLinha()
{
    // Two modules switched on with one file name would overwrite each other's file.
    QList<QPair<int, QString>> ligados;
    for (int i = 0; i < int(std::size(kColunasChave)); ++i)
        if (m_linha.value(QLatin1String(kColunasChave[i])).toInt() == 1)
            ligados.append({kOrdemModulosConfiguracao[i], m_linha.value(QLatin1String(kColunasNome[i])).toString()});
    // Only modules switched on are compared. Payables and receivables may both hold the name
    // "contas" while one is off; ticking both stops the save before the database is touched.
    const QString repetidos = fgVerificaArquivosRepetidos(ligados);
    if (!repetidos.isEmpty()) {
        fgMostraMensagem(repetidos, QStringLiteral("Atenção !!"), 5);
        return false;
    }
    try {
        OwnedTransaction tx(DM_GER->DB);
        Query q;
        // Binds the sixteen edited columns from the copy, passing nullptr for a null value so the
        // column becomes NULL. The key is not among them and each statement binds it separately.
        auto ligaValores = [&] {
            for (const char *c : kColunasChave) {
                const QVariant v = m_linha.value(QLatin1String(c));
                if (v.isNull())
                    q.param(parametro(c)) = nullptr;
                else
                    q.param(parametro(c)) = v.toInt();
            }
            for (const char *c : kColunasNome) {
                const QVariant v = m_linha.value(QLatin1String(c));
                if (v.isNull())
                    q.param(parametro(c)) = nullptr;
                else
                    q.param(parametro(c)) = v.toString();
            }
            for (const char *c : kColunasData) {
                const QVariant v = m_linha.value(QLatin1String(c));
                if (v.isNull())
                    q.param(parametro(c)) = nullptr;
                else
                    q.param(parametro(c)) = v.toDateTime();
            }
        };
        // One list feeds the column names and the parameter names of both statements, which keeps
        // them paired whatever the order.
        QStringList colunas;
        for (const char *c : kColunasChave)
            colunas << QLatin1String(c);
        for (const char *c : kColunasNome)
            colunas << QLatin1String(c);
        for (const char *c : kColunasData)
            colunas << QLatin1String(c);

        qint64 gravadas = 0;
        if (m_temLinha) {
            // Each entry reads like "ZRV_TIP_PES = :pZRV_TIP_PES", with the parameter name that
            // parametro() builds.
            QStringList atribuicoes;
            for (const QString &c : colunas)
                atribuicoes << c + QStringLiteral(" = :p") + c;
            q.sql(QStringLiteral("UPDATE TAB_ZRV SET ") + atribuicoes.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE ZRV_ISN = :pZRV_ISN"));
            ligaValores();
            q.param(QStringLiteral("pZRV_ISN")) = m_isn;
            gravadas = q.execSql();
        }
        // In the INSERT the separator carries the parameter prefix: joining with ", :p" after an
        // opening ":p" gives ":pZRV_ISN, :pZRV_TIP_PES, :pZRV_TIP_ATU_IMO" and so on.
        if (gravadas == 0) {
            // The first row (or one removed meanwhile by another program) under a new key,
            // the largest plus one, as the agency's other programs make them.
            q.sql(QStringLiteral("INSERT INTO TAB_ZRV (ZRV_ISN, ") + colunas.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (:pZRV_ISN, :p") + colunas.join(QStringLiteral(", :p"))
                  + QStringLiteral(")"));
            // The values are bound inside the callback, together with the key it is given, so each
            // call runs with a full set of parameters. The key is kept for later saves from this
            // window.
            m_isn = fgInsereComNovoIsn(QStringLiteral("ZRV"), [&](int isn) {
                ligaValores();
                q.param(QStringLiteral("pZRV_ISN")) = isn;
                q.execSql();
            });
        }
        tx.commit();
        // The flags change only after the commit. If anything fails earlier, m_temLinha still
        // tells the next attempt whether to update or insert, and unsaved changes stay marked.
        m_temLinha = true;
        m_alterada = false;
        return true;
    } catch (const std::exception &e) {
        // The window stays open with the user's values, to be corrected or given up.
        fgMostraMensagem(QStringLiteral("Erro gravando dados ..") + errorText(e), QStringLiteral("Erro !!"), 4);
        return false;
    }
}


void fgRegistraJanelaConfiguracoes()
{
    // Hands over only the way to build the window; each call of the function creates a separate
    // instance, without a parent at first.
    fgRegistraJanela(JanelaSincronizador::Configuracoes, [] { return new TfrmConfiguracoes; });
}
