#include "core/address/address_component.h"

#include "core/services/sql_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_binder.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {

// The localities and streets are found by name whatever the case and the accents typed
// (fgCondicaoNome): the statements take the engine of the connection they run on.
QString sqlLocalidadePorNome(const QString &conexao)
{
    return QStringLiteral("SELECT LOC.LOC_ISN, LOC.LOC_NOM, LOC.LOC_NUM_CEP,        LOC.LOC_TIP_CEP, EST.EST_ISN, EST.EST_SIG, EST.EST_NOM FROM TAB_LOC LOC      LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN WHERE ")
        + fgCondicaoNome(QStringLiteral("LOC.LOC_NOM"), QStringLiteral("LOC_NOM"), conexao)
        + QStringLiteral(" ORDER BY LOC.LOC_NOM");
}
const QString kSqlLocalidadePorChave = QStringLiteral("SELECT LOC.LOC_ISN, LOC.LOC_NOM, LOC.LOC_NUM_CEP,        LOC.LOC_TIP_CEP, EST.EST_ISN, EST.EST_SIG, EST.EST_NOM FROM TAB_LOC LOC      LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN WHERE LOC.LOC_ISN = :LOC_ISN");
QString sqlLogradouros(const QString &conexao)
{
    const QString nome = fgCondicaoNome(QStringLiteral("LOG.LOG_DES"), QStringLiteral("LOG_DES"), conexao);
    return QStringLiteral("SELECT DISTINCT  LOG.LOG_ISN, BAI.BAI_ISN, BAI.BAI_NOM_ABR, LOG.LOG_DES,                  LOG.LOG_DES_TIP FROM TAB_CEP CEP, TAB_BAI BAI, TAB_LOG LOG WHERE CEP.LOG_ISN = LOG.LOG_ISN AND ")
        + nome
        + QStringLiteral(" AND       CEP.BAI_ISN_INI = BAI.BAI_ISN AND LOG.LOC_ISN = :LOC_ISN Union SELECT DISTINCT  LOG.LOG_ISN, BAI.BAI_ISN, BAI.BAI_NOM_ABR, LOG.LOG_DES,                  LOG.LOG_DES_TIP FROM TAB_CEP CEP, TAB_BAI BAI, TAB_LOG LOG WHERE CEP.LOG_ISN = LOG.LOG_ISN AND ")
        + nome + QStringLiteral(" AND       CEP.BAI_ISN_FIM = BAI.BAI_ISN AND LOG.LOC_ISN = :LOC_ISN");
}
const QString kSqlTipoLogradouro = QStringLiteral("SELECT a.LOG_ISN, a.CEP_NUM_INI, a.CEP_NUM_FIM, b.BAI_ISN,  b.BAI_NOM_ABR, LOG_DES, LOG_DES_TIP  FROM TAB_CEP a,       TAB_BAI b,       TAB_LOG c   WHERE c.LOG_ISN = :LOG_ISN AND  b.BAI_ISN = a.BAI_ISN_INI AND a.LOG_ISN = c.LOG_ISN");
// The side of the street a range covers: both ("A"), even numbers ("P") or odd ones ("I").
// The number is halved as a fraction ("/ 2.0"): an engine that types the parameter after
// the whole-number range columns would otherwise halve it as an integer and take every odd
// number for an even one.
const QString kSqlCep = QStringLiteral("SELECT CEP.*, BAI_1.BAI_NOM_ABR AS BAIRRO_1, BAI_2.BAI_NOM_ABR AS BAIRRO_2 FROM TAB_CEP CEP      LEFT JOIN TAB_BAI BAI_1 ON BAI_1.BAI_ISN = CEP.BAI_ISN_INI      LEFT JOIN TAB_BAI BAI_2 ON BAI_2.BAI_ISN = CEP.BAI_ISN_FIM WHERE  ( (CEP.BAI_ISN_INI = :BaiIsn) OR (CEP.BAI_ISN_FIM = :BaiIsn) ) AND        CEP.LOG_ISN = :LogCodigo AND  :Numero BETWEEN CEP.CEP_NUM_INI AND CEP.CEP_NUM_FIM and   (CEP_DES_LAD = 'A' or   (CEP_DES_LAD = 'P' and (floor(:Numero / 2.0) = :Numero / 2.0) )  or   (CEP_DES_LAD = 'I' and (floor(:Numero / 2.0) <> :Numero / 2.0) ) )");

const QString kAtencao = QStringLiteral("Atenção");

// A single-line box whose typed text is upper-cased as it is typed.
QLineEdit *caixaMaiuscula(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            const int cursor = e->cursorPosition();
            e->setText(maiusculo);
            e->setCursorPosition(cursor);
        }
    });
    return e;
}

QLabel *rotulo(QWidget *pai, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->adjustSize();
    return l;
}

bool teclaDePesquisa(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab;
}

// The pattern of a typed street name: a leading "[" anchors the start, a closing "]"
// the end; otherwise the name may hold the text anywhere.
QString padraoLogradouro(QString texto)
{
    QString antes = QStringLiteral("%");
    QString depois = QStringLiteral("%");
    if (texto.startsWith(u'[')) {
        texto.remove(0, 1);
        antes.clear();
    }
    if (texto.endsWith(u']')) {
        texto.chop(1);
        depois.clear();
    }
    return antes + fgPadraoNome(texto) + depois;
}

class CursorEspera
{
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

CamposEndereco CamposEndereco::pessoa()
{
    return {QStringLiteral("PES_COD_LOC"), QStringLiteral("PES_DES_LOG"), QStringLiteral("PES_COD_LOG"),
            QStringLiteral("PES_NUM_END"), QStringLiteral("PES_DES_COM"), QStringLiteral("PES_DES_BAI"),
            QStringLiteral("PES_COD_BAI"), QStringLiteral("PES_NUM_CEP")};
}

CamposEndereco CamposEndereco::empregador()
{
    return {QStringLiteral("PEF_COD_LOC_EMP"), QStringLiteral("PEF_DES_LOG_EMP"), QStringLiteral("PEF_COD_LOG_EMP"),
            QStringLiteral("PEF_NUM_END_EMP"), QStringLiteral("PEF_DES_COM_EMP"), QStringLiteral("PEF_DES_BAI_EMP"),
            QStringLiteral("PEF_COD_BAI_EMP"), QStringLiteral("PEF_NUM_CEP_EMP")};
}

CamposEndereco CamposEndereco::representante()
{
    return {QStringLiteral("PEJ_COD_LOC_REP"), QStringLiteral("PEJ_NOM_LOG_REP"), QStringLiteral("PEJ_COD_LOG_REP"),
            QStringLiteral("PEJ_NUM_END_REP"), QStringLiteral("PEJ_DES_COM_REP"), QStringLiteral("PEJ_DES_BAI_REP"),
            QStringLiteral("PEJ_COD_BAI_REP"), QStringLiteral("PEJ_NUM_CEP_REP")};
}

CamposEndereco CamposEndereco::correspondencia()
{
    return {QStringLiteral("CON_COD_LOC_COR"), QStringLiteral("CON_DES_LOG_COR"), QStringLiteral("CON_COD_LOG_COR"),
            QStringLiteral("CON_NUM_END_COR"), QStringLiteral("CON_DES_COM_COR"), QStringLiteral("CON_DES_BAI_COR"),
            QStringLiteral("CON_COD_BAI_COR"), QStringLiteral("CON_NUM_CEP_COR")};
}

CamposEndereco CamposEndereco::grupo()
{
    return {QStringLiteral("CND_COD_LOC"), QStringLiteral("CND_DES_LOG"), QStringLiteral("CND_COD_LOG"),
            QStringLiteral("CND_NUM_END"), QStringLiteral("CND_DES_COM"), QStringLiteral("CND_DES_BAI"),
            QStringLiteral("CND_COD_BAI"), QStringLiteral("CND_NUM_CEP")};
}

CamposEndereco CamposEndereco::imovel()
{
    return {QStringLiteral("LOC_ISN"), QStringLiteral("IMO_DES_LOG"), QStringLiteral("LOG_ISN"),
            QStringLiteral("IMO_NUM_END"), QStringLiteral("IMO_DES_COM"), QStringLiteral("IMO_DES_BAI"),
            QStringLiteral("BAI_ISN"), QStringLiteral("IMO_NUM_CEP")};
}

QString clEndereco::Localidade::textoLista() const
{
    return nome.trimmed() + QStringLiteral(" (") + estSig + u')';
}

clEndereco::clEndereco(QWidget *parent) : QGroupBox(parent)
{
    resize(440, 140);
    criaControles();
}

clEndereco::~clEndereco()
{
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    fgLiberaObjetosListView(lbxLogradouros);
}

void clEndereco::criaControles()
{
    lblLocalidade = rotulo(this, QStringLiteral("Localidade:"));
    edtLocalidade = caixaMaiuscula(this, "edtLocalidade");

    lblEstado = rotulo(this, QStringLiteral("Estado:"));
    lblEstadoValor = new QLabel(this);
    lblEstadoValor->setObjectName(QStringLiteral("lblEstadoValor"));

    lblLogradouro = rotulo(this, QStringLiteral("Logradouro:"));
    edtTipoLogradouro = caixaMaiuscula(this, "edtTipoLogradouro");
    edtTipoLogradouro->setEnabled(false);
    edtLogradouro = caixaMaiuscula(this, "edtLogradouro");

    lblNumero = rotulo(this, QStringLiteral("Número:"));
    edtNumero = caixaMaiuscula(this, "edtNumero");

    lblComplemento = rotulo(this, QStringLiteral("Complemento:"));
    edtComplemento = caixaMaiuscula(this, "edtComplemento");

    lblBairro = rotulo(this, QStringLiteral("Bairro:"));
    edtBairro = caixaMaiuscula(this, "edtBairro");
    edtBairro->setEnabled(false);

    lblCep = rotulo(this, QStringLiteral("CEP:"));
    edtCep = caixaMaiuscula(this, "edtCep");
    edtCep->setMaxLength(8);
    edtCep->setEnabled(false);
    connect(edtCep, &QLineEdit::editingFinished, this, [this] {
        const QString texto = edtCep->text().trimmed();
        const QVariant atual = valor(m_campos.cep);
        if (!ligado(m_campos.cep) || !m_destino->active())
            return;
        if (texto.isEmpty() ? atual.isNull() : (!atual.isNull() && texto == m_cepMostrado))
            return;
        poeEmEdicao();
        gravaCep(texto.isEmpty() ? QVariant() : QVariant(texto));
    });

    // The lists stand in front of the boxes below them while a search offers choices.
    lbxLocalidades = new QListWidget(this);
    lbxLocalidades->setObjectName(QStringLiteral("lbxLocalidades"));
    lbxLocalidades->hide();
    lbxLogradouros = new QListWidget(this);
    lbxLogradouros->setObjectName(QStringLiteral("lbxLogradouros"));
    lbxLogradouros->hide();

    tmrNumero = new QTimer(this);
    tmrNumero->setObjectName(QStringLiteral("tmrNumero"));
    tmrNumero->setSingleShot(false);
    tmrNumero->setInterval(int(m_delayNumEnd));
    connect(tmrNumero, &QTimer::timeout, this, [this] {
        tmrNumero->stop();
        pesquisaCep();
    });

    connect(lbxLocalidades, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (lbxLocalidades->isVisible())
            escolheItemLocalidade(linha);
    });
    connect(lbxLocalidades, &QListWidget::itemClicked, this, [this] {
        escondeLocalidades();
        edtLogradouro->setFocus();
    });
    connect(lbxLogradouros, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (auto *c = dynamic_cast<clDadosLogr *>(fgObjetoItem(item)))
            aplicaCandidato(*c);
        escondeCandidatos();
        edtNumero->setFocus();
    });
    connect(lbxLogradouros, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (!lbxLogradouros->isVisible() || !item)
            return;
        if (auto *c = dynamic_cast<clDadosLogr *>(fgObjetoItem(item)))
            aplicaCandidato(*c);
    });
    connect(edtLogradouro, &QLineEdit::textEdited, this, [this] {
        edtTipoLogradouro->clear();
    });
    connect(edtLocalidade, &QLineEdit::textEdited, this, [this] {
        escondeLocalidades();
    });

    // The district and the CEP read in black also when the ranges decide them.
    QPalette preto = edtCep->palette();
    preto.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    edtCep->setPalette(preto);
    edtBairro->setPalette(preto);
    dispoe();

    for (QWidget *w : {static_cast<QWidget *>(edtLocalidade), static_cast<QWidget *>(edtLogradouro),
                       static_cast<QWidget *>(edtNumero), static_cast<QWidget *>(lbxLocalidades),
                       static_cast<QWidget *>(lbxLogradouros)})
        w->installEventFilter(this);
}

void clEndereco::DefineDestino(DataSet *destino, const CamposEndereco &campos)
{
    m_campos = campos;
    setDataSourceDestino(destino);
}

void clEndereco::setDataSourceDestino(DataSet *destino)
{
    m_destino = destino;
    religa();
}

void clEndereco::setLocalAtivaBD(bool ativa)
{
    m_localAtiva = ativa;
    if (!ativa) {
        escondeLocalidades();
        m_listaLocalidades.clear();
    }
}

void clEndereco::setDelayNumEnd(unsigned ms)
{
    m_delayNumEnd = ms;
    tmrNumero->setInterval(int(ms));
}

void clEndereco::religa()
{
    for (const auto &c : std::as_const(m_conexoes))
        disconnect(c);
    m_conexoes.clear();
    delete m_binder;
    m_binder = nullptr;
    if (!m_destino)
        return;
    m_binder = new DataSetBinder(m_destino, this);
    m_binder->bind(edtNumero, m_campos.numero);
    m_binder->bind(edtComplemento, m_campos.complemento);
    m_binder->bind(edtBairro, m_campos.bairroTexto);
    m_conexoes << connect(m_destino, &DataSet::recordChanged, this, &clEndereco::registroMudou)
               << connect(m_destino, &DataSet::fieldChanged, this, &clEndereco::campoMudou);
    if (m_destino->active())
        registroMudou();
}

// --- The destination's fields -------------------------------------------------------------

bool clEndereco::ligado(const QString &campo) const
{
    return m_destino && !campo.isEmpty() && m_destino->findField(campo);
}

QVariant clEndereco::valor(const QString &campo) const
{
    return ligado(campo) && m_destino->active() ? m_destino->value(campo) : QVariant();
}

bool clEndereco::campoVazio(const QString &campo) const
{
    const QVariant v = valor(campo);
    return v.isNull() || v.toString().isEmpty();
}

void clEndereco::poeEmEdicao()
{
    if (m_destino && m_destino->state() != DataSet::State::Edit && m_destino->state() != DataSet::State::Insert)
        m_destino->edit();
}

void clEndereco::grava(const QString &campo, const QVariant &v)
{
    if (ligado(campo))
        m_destino->setValue(campo, v);
}

// The CEP as the field holds it: a number, or eight digits with the zeros on the left.
void clEndereco::gravaCep(const QVariant &cep)
{
    DataSetField *f = ligado(m_campos.cep) ? m_destino->findField(m_campos.cep) : nullptr;
    if (!f)
        return;
    if (cep.isNull()) {
        m_destino->setValue(m_campos.cep, QVariant());
    } else {
        bool ok = false;
        const qint64 numero = cep.toString().trimmed().toLongLong(&ok);
        if (!ok || numero < 0 || numero > 99999999) {
            ui::showMessage(QStringLiteral("'%1' não é um CEP válido").arg(cep.toString()), kAtencao,
                            ui::Icon::Information);
            mostraCep();
            return;
        }
        if (f->type == FieldType::String || f->type == FieldType::Memo)
            m_destino->setValue(m_campos.cep, QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')));
        else
            m_destino->setValue(m_campos.cep, int(numero));
    }
    mostraCep();
}

void clEndereco::mostraCep()
{
    const QVariant v = valor(m_campos.cep);
    bool ok = false;
    const qint64 numero = v.toString().trimmed().toLongLong(&ok);
    const QString texto = v.isNull() ? QString() : ok ? QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'))
                                                      : v.toString();
    edtCep->setText(texto);
    m_cepMostrado = texto;
}

// --- Locality ---------------------------------------------------------------------------

void clEndereco::pesquisaLocalidade()
{
    const QString texto = edtLocalidade->text();
    if (texto.isEmpty())
        return;
    QVector<Localidade> achadas;
    try {
        Query q(m_destino ? m_destino->databaseName() : Database::MainConnectionName);
        q.sql(sqlLocalidadePorNome(q.databaseName()));
        q.param(QStringLiteral("LOC_NOM")) = fgPadraoNome(texto) + u'%';
        for (q.open(); !q.eof(); q.next())
            achadas.push_back({q.field(QStringLiteral("LOC_ISN")).asInteger(),
                               q.field(QStringLiteral("LOC_NOM")).asString(),
                               q.field(QStringLiteral("LOC_NUM_CEP")).asInteger(),
                               q.field(QStringLiteral("LOC_TIP_CEP")).asInteger(),
                               q.field(QStringLiteral("EST_SIG")).asString()});
    } catch (const DbError &e) {
        ui::showPlain(e.message());
        return;
    }
    m_localAtiva = true;
    m_listaLocalidades = achadas;
    if (achadas.isEmpty()) {
        ui::showMessage(QStringLiteral("Localidade Não Encontrada. Tente Novamente."), kAtencao, ui::Icon::Information);
        edtLocalidade->selectAll();
        edtLocalidade->setFocus();
        return;
    }
    if (achadas.size() == 1) {
        edtLocalidade->setText(achadas.front().textoLista());
        escolheLocalidade(achadas.front());
        edtLogradouro->setFocus();
        return;
    }
    lbxLocalidades->blockSignals(true);
    lbxLocalidades->clear();
    for (const Localidade &l : std::as_const(achadas))
        lbxLocalidades->addItem(l.textoLista());
    lbxLocalidades->setCurrentRow(-1);
    lbxLocalidades->blockSignals(false);
    lbxLocalidades->show();
    lbxLocalidades->raise();
    lbxLocalidades->setFocus();
}

void clEndereco::escolheItemLocalidade(int linha)
{
    if (linha < 0 || linha >= m_listaLocalidades.size())
        return;
    const Localidade &l = m_listaLocalidades[linha];
    edtLocalidade->setText(l.textoLista());
    escolheLocalidade(l);
}

// A locality the user chose: its key goes to the record, and the street, number,
// complement and district of the old one go, the CEP becoming the locality's own.
void clEndereco::escolheLocalidade(const Localidade &localidade)
{
    m_localidade = localidade;
    lblEstadoValor->setText(localidade.estSig);
    if (!ligado(m_campos.localidade))
        return;
    poeEmEdicao();
    const QScopedValueRollback escolhendo(m_escolhendoLocalidade, true);
    grava(m_campos.localidade, localidade.isn);
}

void clEndereco::escondeLocalidades()
{
    lbxLocalidades->hide();
}

// --- Street -----------------------------------------------------------------------------

void clEndereco::pesquisaLogradouro()
{
    const QString texto = edtLogradouro->text();
    if (m_localidade.tipCep == 0) {
        if (!ligado(m_campos.logradouroTexto))
            return;
        poeEmEdicao();
        grava(m_campos.logradouroTexto, texto);
        edtNumero->setFocus();
        return;
    }
    if (texto.isEmpty() || campoVazio(m_campos.localidade))
        return;
    QVector<clDadosLogr> achados;
    {
        CursorEspera espera;
        try {
            Query q(m_destino->databaseName());
            q.sql(sqlLogradouros(q.databaseName()));
            q.param(QStringLiteral("LOG_DES")) = padraoLogradouro(texto);
            q.param(QStringLiteral("LOC_ISN")) = valor(m_campos.localidade).toInt();
            for (q.open(); !q.eof(); q.next()) {
                clDadosLogr d;
                d.LOG_ISN = q.field(QStringLiteral("LOG_ISN")).asInteger();
                d.BAI_ISN = q.field(QStringLiteral("BAI_ISN")).asInteger();
                d.BAI_NOM_ABR = q.field(QStringLiteral("BAI_NOM_ABR")).asString();
                d.LOG_DES = q.field(QStringLiteral("LOG_DES")).asString();
                d.LOG_DES_TIP = q.field(QStringLiteral("LOG_DES_TIP")).asString();
                achados.push_back(d);
            }
        } catch (const DbError &e) {
            ui::showPlain(e.message());
            return;
        }
    }
    if (achados.isEmpty()) {
        ui::showMessage(QStringLiteral("Logradouro Não Encontrado. Tente Novamente."), kAtencao, ui::Icon::Information);
        edtLogradouro->selectAll();
        edtLogradouro->setFocus();
        return;
    }
    if (achados.size() == 1) {
        aplicaCandidato(achados.front());
        edtNumero->setFocus();
        return;
    }
    lbxLogradouros->blockSignals(true);
    fgLiberaObjetosListView(lbxLogradouros);
    for (const clDadosLogr &d : std::as_const(achados)) {
        auto *item = new QListWidgetItem(d.LOG_DES_TIP.trimmed() + QStringLiteral(". ") + d.LOG_DES.trimmed()
                                             + QStringLiteral(" (") + d.BAI_NOM_ABR.trimmed() + u')',
                                         lbxLogradouros);
        fgPenduraObjeto(item, new clDadosLogr(d));
    }
    lbxLogradouros->setCurrentRow(0);
    lbxLogradouros->blockSignals(false);
    lbxLogradouros->show();
    lbxLogradouros->raise();
    if (auto *c = dynamic_cast<clDadosLogr *>(fgObjetoItem(lbxLogradouros->item(0))))
        aplicaCandidato(*c);
    lbxLogradouros->setFocus();
}

// A street the user chose: its name, kind, key and district go to the record; the number
// and complement of the old street go, and the CEP when the street's ranges decide it.
void clEndereco::aplicaCandidato(const clDadosLogr &candidato)
{
    edtLogradouro->setText(candidato.LOG_DES);
    edtTipoLogradouro->setText(candidato.LOG_DES_TIP);
    edtBairro->setText(candidato.BAI_NOM_ABR);
    if (!m_destino || !m_destino->active())
        return;
    poeEmEdicao();
    const QScopedValueRollback escolhendo(m_escolhendoLogradouro, true);
    grava(m_campos.bairroTexto, candidato.BAI_NOM_ABR);
    grava(m_campos.logradouroTexto, edtLogradouro->text());
    grava(m_campos.bairroChave, candidato.BAI_ISN);
    grava(m_campos.logradouroChave, candidato.LOG_ISN);
}

void clEndereco::escondeCandidatos()
{
    lbxLogradouros->hide();
}

// --- Number and CEP ---------------------------------------------------------------------

bool clEndereco::teclaNumero(QKeyEvent *tecla)
{
    const QString texto = tecla->text();
    if (texto.isEmpty() || tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab
        || tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Escape)
        return false;   // not a character: the box handles it
    const QChar c = texto.front();
    const bool aceita = (c.isDigit() && c.unicode() < 128) || c == u'\b';
    if (!aceita || campoVazio(m_campos.localidade) || campoVazio(m_campos.logradouroTexto))
        return true;
    if (m_localidade.tipCep == 1)
        tmrNumero->start(int(m_delayNumEnd));
    return false;
}

void clEndereco::pesquisaCep()
{
    const QString numero = edtNumero->text();
    if (m_localidade.tipCep == 0 || numero.isEmpty() || !m_destino || !m_destino->active())
        return;
    try {
        Query q(m_destino->databaseName());
        q.sql(kSqlCep);
        q.param(QStringLiteral("BaiIsn")) = valor(m_campos.bairroChave).toInt();
        q.param(QStringLiteral("LogCodigo")) = valor(m_campos.logradouroChave).toInt();
        q.param(QStringLiteral("Numero")) = numero.toDouble();
        q.open();
        if (q.eof())
            return;
        poeEmEdicao();
        gravaCep(q.field(QStringLiteral("CEP_NUM")).asInteger());
        const QString bairro1 = q.field(QStringLiteral("BAIRRO_1")).asString();
        const QString bairro2 = q.field(QStringLiteral("BAIRRO_2")).asString();
        const QString bairro = bairro1 == edtBairro->text() ? bairro1 : bairro2 == edtBairro->text() ? bairro2 : QString();
        if (!bairro.isEmpty() || (bairro1.isEmpty() && edtBairro->text().isEmpty())) {
            edtBairro->setText(bairro);
            grava(m_campos.bairroTexto, bairro);
        }
    } catch (const DbError &e) {
        ui::showPlain(e.message());
    }
}

// --- Reactions to the destination -------------------------------------------------------

void clEndereco::registroMudou()
{
    escondeLocalidades();
    escondeCandidatos();
    fgLiberaObjetosListView(lbxLogradouros);
    localidadeMudou();
    logradouroChaveMudou();
    logradouroTextoMudou();
    mostraCep();
}

void clEndereco::campoMudou(const QString &campo)
{
    auto e = [&campo](const QString &nome) { return !nome.isEmpty() && campo.compare(nome, Qt::CaseInsensitive) == 0; };
    if (e(m_campos.localidade))
        localidadeMudou();
    if (e(m_campos.logradouroChave))
        logradouroChaveMudou();
    if (e(m_campos.logradouroTexto))
        logradouroTextoMudou();
    if (e(m_campos.cep))
        mostraCep();
}

void clEndereco::localidadeMudou()
{
    if (DataSetField *f = ligado(m_campos.cep) ? m_destino->findField(m_campos.cep) : nullptr)
        f->displayFormat = QStringLiteral("00'.'000'-'000");
    try {
        if (campoVazio(m_campos.localidade)) {
            edtLocalidade->clear();
            lblEstadoValor->clear();
            m_localidade = {};
            aplicaLayout();
            return;
        }
        const int chave = valor(m_campos.localidade).toInt();
        if (m_escolhendoLocalidade) {
            aplicaLayout();
            grava(m_campos.logradouroTexto, QString());
            grava(m_campos.complemento, QString());
            grava(m_campos.bairroTexto, QString());
            grava(m_campos.logradouroChave, QVariant());
            grava(m_campos.numero, QVariant());
            grava(m_campos.bairroChave, QVariant());
            edtLogradouro->clear();
            edtTipoLogradouro->clear();
            edtBairro->clear();
            gravaCep(m_localidade.numCep);
            return;
        }
        Query q(m_destino->databaseName());
        q.sql(kSqlLocalidadePorChave);
        q.param(QStringLiteral("LOC_ISN")) = chave;
        q.open();
        if (q.eof()) {
            edtLocalidade->clear();
            lblEstadoValor->clear();
            m_localidade = {};
            aplicaLayout();
            return;
        }
        m_localidade = {chave, q.field(QStringLiteral("LOC_NOM")).asString(),
                        q.field(QStringLiteral("LOC_NUM_CEP")).asInteger(),
                        q.field(QStringLiteral("LOC_TIP_CEP")).asInteger(), q.field(QStringLiteral("EST_SIG")).asString()};
        edtLocalidade->setText(m_localidade.nome);
        lblEstadoValor->setText(m_localidade.estSig);
        if (m_localidade.tipCep == 0 && campoVazio(m_campos.cep) && m_destino->state() != DataSet::State::Browse)
            gravaCep(m_localidade.numCep);
        aplicaLayout();
    } catch (const DbError &e) {
        ui::showPlain(e.message());
    }
}

// The places of the parts are those of the agency's small system font; a larger font moves
// the boxes to the right of their captions and widens the block, the order kept.
void clEndereco::dispoe()
{
    auto largura = [](const QLabel *l) { return l->sizeHint().width(); };
    const int altura = lblLocalidade->sizeHint().height();
    const int esquerda = qMax(80, 10 + std::max({largura(lblLocalidade), largura(lblLogradouro), largura(lblComplemento)}) + 4);
    const int direita = 342 + esquerda - 80;
    const int caixaDireita = direita + std::max({largura(lblEstado), largura(lblNumero), largura(lblCep)}) + 4;
    const QFontMetrics fm = edtCep->fontMetrics();
    const int larguraCep = qMax(64, fm.horizontalAdvance(QStringLiteral("00000000")) + 12);
    const int larguraNumero = qMax(40, fm.horizontalAdvance(QStringLiteral("00000")) + 12);
    const int bairro = qMax(43, 11 + largura(lblBairro) + 4);

    m_esquerda = esquerda;
    lblLocalidade->move(10, 18);
    edtLocalidade->setGeometry(esquerda, 16, 250, 21);
    lbxLocalidades->setGeometry(esquerda, 37, 250, 95);
    lblEstado->move(direita, 18);
    lblEstadoValor->setGeometry(direita + largura(lblEstado) + 2, 18, 30, altura);
    lblLogradouro->move(10, 48);
    edtTipoLogradouro->setGeometry(esquerda, 46, 40, 21);
    lbxLogradouros->setGeometry(esquerda, 67, 350, 70);
    lblNumero->move(direita, 48);
    edtNumero->setGeometry(caixaDireita, 46, larguraNumero, 21);
    lblComplemento->move(10, 78);
    edtComplemento->setGeometry(esquerda, 76, 304, 21);
    lblBairro->move(11, 108);
    edtBairro->setGeometry(bairro, 106, 193 + esquerda - 80 - (bairro - 43), 21);
    lblCep->move(direita, 108);
    edtCep->setGeometry(caixaDireita, 106, larguraCep, 21);
    const int larguraTotal = qMax(440, caixaDireita + qMax(larguraCep, larguraNumero) + 7);
    setMinimumSize(larguraTotal, 140);
    if (width() < larguraTotal)
        resize(larguraTotal, qMax(height(), 140));
    aplicaLayout();
}

// Localities with CEP ranges: the street kind stands beside the street box and the district
// and CEP come from the ranges; localities with one CEP: free street text, district and
// CEP typed.
void clEndereco::aplicaLayout()
{
    const bool faixas = m_localidade.tipCep != 0;
    edtBairro->setEnabled(!faixas);
    edtCep->setEnabled(!faixas);
    if (faixas) {
        edtLogradouro->setGeometry(m_esquerda + 40, 46, 210, 21);
        edtTipoLogradouro->show();
    } else {
        edtLogradouro->setGeometry(m_esquerda, 46, 250, 21);
        edtTipoLogradouro->hide();
    }
}

void clEndereco::logradouroChaveMudou()
{
    if (campoVazio(m_campos.logradouroChave)) {
        if (!m_escolhendoLocalidade && campoVazio(m_campos.logradouroTexto))
            edtTipoLogradouro->clear();
        return;
    }
    try {
        if (m_escolhendoLogradouro) {
            grava(m_campos.numero, QVariant());
            grava(m_campos.complemento, QString());
            if (m_localidade.tipCep == 1)
                gravaCep(QVariant());
            return;
        }
        Query q(m_destino->databaseName());
        q.sql(kSqlTipoLogradouro);
        q.param(QStringLiteral("LOG_ISN")) = valor(m_campos.logradouroChave).toInt();
        q.open();
        edtTipoLogradouro->setText(q.eof() ? QString() : q.field(QStringLiteral("LOG_DES_TIP")).asString());
    } catch (const DbError &e) {
        ui::showPlain(e.message());
    }
}

void clEndereco::logradouroTextoMudou()
{
    const QString texto = valor(m_campos.logradouroTexto).toString();
    if (!texto.isEmpty())
        edtLogradouro->setText(texto);
    else if (!edtLogradouro->hasFocus())
        edtLogradouro->clear();
    if (edtLogradouro->text().trimmed().isEmpty())
        edtTipoLogradouro->clear();
}

// --- Keys -------------------------------------------------------------------------------

bool clEndereco::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == lbxLocalidades && !lbxLocalidades->isAncestorOf(QApplication::focusWidget()))
            escondeLocalidades();
        if (watched == lbxLogradouros && !lbxLogradouros->isAncestorOf(QApplication::focusWidget())) {
            escondeCandidatos();
            fgLiberaObjetosListView(lbxLogradouros);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == edtLocalidade) {
        if (teclaDePesquisa(k)) {
            pesquisaLocalidade();
            return true;
        }
        if (k->key() != Qt::Key_Escape)
            escondeLocalidades();
        return false;
    }
    if (watched == lbxLocalidades) {
        if (k->key() == Qt::Key_Escape) {
            escondeLocalidades();
            edtLocalidade->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            escolheItemLocalidade(lbxLocalidades->currentRow());
            escondeLocalidades();
            edtLogradouro->setFocus();
            return true;
        }
        return false;
    }
    if (watched == edtLogradouro) {
        if (teclaDePesquisa(k)) {
            pesquisaLogradouro();
            return true;
        }
        // No street before a locality.
        return !k->text().isEmpty() && k->key() != Qt::Key_Escape && campoVazio(m_campos.localidade);
    }
    if (watched == lbxLogradouros) {
        if (k->key() == Qt::Key_Escape) {
            escondeCandidatos();
            edtLogradouro->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            escondeCandidatos();
            edtNumero->setFocus();
            return true;
        }
        return false;
    }
    if (watched == edtNumero)
        return teclaNumero(k);
    return QGroupBox::eventFilter(watched, event);
}
