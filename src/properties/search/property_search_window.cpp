#include "properties/search/property_search_window.h"

#include "core/dates/dates.h"
#include "core/dialogs/progress_dialog.h"
#include "core/forms/combo_helpers.h"
#include "core/forms/form_helpers.h"
#include "core/forms/rights.h"
#include "core/lookups/lookups_characteristics.h"
#include "core/merges/property_mail_merge.h"
#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "people/handover/property_group_picker.h"
#include "people/search/criteria_pages.h"
#include "people/search/people_search.h"
#include "platform/settings/private_settings.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/radio_group.h"
#include "properties/handover/contract_pickers.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kDigitos = QStringLiteral("0123456789");
const QString kMascaraData = QStringLiteral("99/99/9999");

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    return l;
}

template <typename T>
T *nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QDate dataDe(const MaskEdit *e)
{
    if (!e || e->isBlank())
        return {};
    return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// No button of the group chosen.
void limpaRadio(RadioGroup *r)
{
    auto *grupo = r->findChild<QButtonGroup *>();
    if (grupo)
        grupo->setExclusive(false);
    for (int i = 0; i < r->count(); ++i)
        r->button(i)->setChecked(false);
    if (grupo)
        grupo->setExclusive(true);
}

Currency moeda(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

QString textoDe(const MaskEdit *e)
{
    return e->isBlank() ? QString() : e->text().trimmed();
}

} // namespace

TFR_LOCIMO::TFR_LOCIMO(QWidget *owner) : TFR_LOC(owner)
{
    setObjectName(QStringLiteral("FR_LOCIMO"));
    setWindowTitle(QStringLiteral("Consulta de imóveis"));

    // The web-site database connection of the exports: host, user and password from the
    // parameters, the database name from the private settings. It is opened by the export.
    ConexaoMysql = QStringLiteral("MYSQL_WEB_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase web = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), ConexaoMysql);
        web.setHostName(gHostMysqlWeb);
        web.setUserName(gLoginMysqlWeb);
        web.setPassword(gSenhaMysqlWeb);
        web.setDatabaseName(privateSettings().webMysqlDatabase);
    }

    // The lists of characteristic keys the portal exports use.
    try {
        fgCarregaCaracsProximidades();
        fgCarregaCaracsLinhaOnibus();
        fgCarregaCaracsObservacoes();
        fgCarregaCaracsCondominio();
        fgCarregaCaracsQuartos();
        fgCarregaCaracsSuites();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }

    QR_LOC.sql(fgSqlBaseImoveis().join(QLatin1Char('\n')));
    GuardaSqlBase();
    fgDeclaraCamposCalculadosImoveis(QR_LOC);

    criaPaginas();
    ligaEventos();

    // The result: the tree; the base's grid stays, out of sight.
    trvImoveis = nomeado(new QTreeWidget(PN_RES), "trvImoveis");
    trvImoveis->setHeaderHidden(true);
    GD_LOC->setMaximumHeight(0);
    GD_LOC->hide();
    connect(GD_LOC, &QTableView::doubleClicked, this, [this] {
        if (BT_EDT->isEnabled())
            BT_EDTClick();
    });
    auto *rodape = nomeado(new QFrame(PN_RES), "Panel1");
    auto *linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(4, 2, 4, 2);
    linhaRodape->addWidget(rotulo(QStringLiteral("Nº Ocorrências:"), rodape));
    stxNumRegistros = nomeado(new QLabel(QStringLiteral("000"), rodape), "stxNumRegistros");
    linhaRodape->addWidget(stxNumRegistros);
    linhaRodape->addStretch();
    if (auto *l = qobject_cast<QVBoxLayout *>(PN_RES->layout())) {
        l->addWidget(trvImoveis, 1);
        l->addWidget(rodape);
    }

    BT_ENV = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("&Enviar"), PN_BOT),
                     "BT_ENV");
    BT_ENV->setAutoDefault(false);
    BT_ENV->setEnabled(false);
    BT_CAN->setText(QStringLiteral("Cancelar"));
    if (auto *l = qobject_cast<QHBoxLayout *>(PN_BOT->layout()))
        l->insertWidget(l->indexOf(BT_CAN), BT_ENV);
    connect(BT_ENV, &QPushButton::clicked, this, &TFR_LOCIMO::BT_ENVClick);
    connect(BT_OK, &QPushButton::clicked, this, [] { fgFechaItensEnviados(); });
    connect(trvImoveis, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BT_ENV->isVisible() && BT_ENV->isEnabled())
            BT_ENVClick();
    });
    MostraPainelSelecao(false);

    spbMalaDireta = AdicionaBotaoTopo("spbMalaDireta", QStringLiteral("Gerar mala direta para os imóveis da consulta"),
                                      QStyle::SP_FileDialogListView);
    connect(spbMalaDireta, &QToolButton::clicked, this, &TFR_LOCIMO::spbMalaDiretaClick);

    PN_PAR->setEnabled(false);
    FR_LOCIMO = this;
    CarregaCombos();
    fgFechaBarraProgresso();
    PN_PAR->setEnabled(true);
}

TFR_LOCIMO::~TFR_LOCIMO()
{
    ListaEnviados.clear();
    fgFechaItensEnviados();
    if (FR_LOCIMO == this)
        FR_LOCIMO = nullptr;
    QSqlDatabase::removeDatabase(ConexaoMysql);
}

// ---- pages ------------------------------------------------------------------------------

void TFR_LOCIMO::criaPaginas()
{
    // The base's first page is not used: the twelve pages replace it.
    PG_PAR->removeTab(PG_PAR->indexOf(TS_NOM));
    TS_NOM->hide();

    const auto pagina = [this](const char *nome, const QString &titulo) {
        auto *p = nomeado(new QWidget(PG_PAR), nome);
        PG_PAR->addTab(p, titulo);
        return p;
    };
    const auto combo = [](QWidget *pai, const char *nome) {
        auto *c = nomeado(new QComboBox(pai), nome);
        c->setMinimumWidth(200);
        c->setItemDelegate(new KeyedComboDelegate(c));
        return c;
    };
    const auto mascara = [](QWidget *pai, const char *nome, const QString &mascara, int largura) {
        auto *m = nomeado(new MaskEdit(mascara, pai), nome);
        m->setFixedWidth(largura);
        return m;
    };
    const auto texto = [](QWidget *pai, const char *nome, int largura) {
        auto *m = nomeado(new MaskEdit(pai), nome);
        m->setFixedWidth(largura);
        return m;
    };
    const auto data = [&](QWidget *pai, const char *nome) { return mascara(pai, nome, kMascaraData, 90); };
    const auto caixa = [](QWidget *pai, const char *nome, const QString &t) {
        return nomeado(new QCheckBox(t, pai), nome);
    };
    // A "< TODOS >" edit with its search and clear buttons.
    const auto filtro = [this](QWidget *pai, const char *nome, const char *pesquisa, const char *limpa,
                               const QString &todos) {
        auto *linha = new QWidget(pai);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *e = nomeado(new QLineEdit(todos, linha), nome);
        e->setReadOnly(true);
        e->setMinimumWidth(280);
        auto *bp = nomeado(new QToolButton(linha), pesquisa);
        bp->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        bp->setToolTip(QStringLiteral("Pesquisar (Ctrl+L)"));
        auto *bl = nomeado(new QToolButton(linha), limpa);
        bl->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
        bl->setToolTip(QStringLiteral("Limpar (Ctrl+D)"));
        h->addWidget(e, 1);
        h->addWidget(bp);
        h->addWidget(bl);
        m_botoesFiltro.insert(e, {bp, bl});
        return std::pair{e, linha};
    };
    const auto entre = [](QWidget *pai, QWidget *a, const QString &meio, QWidget *b) {
        auto *w = new QWidget(pai);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(rotulo(meio, w));
        h->addWidget(b);
        h->addStretch();
        a->setParent(w);
        b->setParent(w);
        return w;
    };

    // por Localização
    {
        QWidget *p = pagina("tsLocalizacao", QStringLiteral("por &Localização"));
        auto *f = new QFormLayout(p);
        cbbPais = combo(p, "cbbPais");
        cbbEstado = combo(p, "cbbEstado");
        cbbLocal = combo(p, "cbbLocal");
        cbbBairro = combo(p, "cbbBairro");
        cbbTipoLogradouro = combo(p, "cbbTipoLogradouro");
        edNomeLog = nomeado(new QLineEdit(p), "edNomeLog");
        edNomeLog->setMaxLength(60);
        edNomeLog->setMinimumWidth(320);
        connect(edNomeLog, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (t != t.toUpper()) {
                const int pos = edNomeLog->cursorPosition();
                edNomeLog->setText(t.toUpper());
                edNomeLog->setCursorPosition(pos);
            }
        });
        medCep = mascara(p, "medCep", QStringLiteral(R"(99.999\-999;0;_)"), 90);
        medNumero = texto(p, "medNumero", 80);
        medNumero->setMaxLength(10);
        f->addRow(QStringLiteral("País:"), cbbPais);
        f->addRow(QStringLiteral("Estado:"), cbbEstado);
        f->addRow(QStringLiteral("Localidade:"), cbbLocal);
        f->addRow(QStringLiteral("Bairro:"), cbbBairro);
        f->addRow(QStringLiteral("Tipo Logradouro:"), cbbTipoLogradouro);
        f->addRow(QStringLiteral("Logradouro:"), edNomeLog);
        f->addRow(QStringLiteral("CEP:"), medCep);
        f->addRow(QStringLiteral("Número:"), medNumero);
    }
    // Empreendimento (its tab hidden)
    {
        QWidget *p = pagina("tsEmpreendimento", QStringLiteral("&Empreendimento"));
        auto *f = new QFormLayout(p);
        cbbEmpresa = combo(p, "cbbEmpresa");
        cbbEmpreendimento = combo(p, "cbbEmpreendimento");
        f->addRow(QStringLiteral("Empresa:"), cbbEmpresa);
        f->addRow(QStringLiteral("Empreendimento:"), cbbEmpreendimento);
        PG_PAR->setTabVisible(PG_PAR->indexOf(p), false);
    }
    // por Pessoa
    {
        QWidget *p = pagina("tsPessoa", QStringLiteral("por &Pessoa"));
        auto *f = new QFormLayout(p);
        auto [pro, lpro] = filtro(p, "edProprietario", "btPesProprietario", "btLimpaProprietario", kTodosFiltro);
        auto [inq, linq] = filtro(p, "edInquilino", "btPesInquilino", "btLimpaInquilino", kTodosFiltro);
        auto [fia, lfia] = filtro(p, "edFiador", "btPesFiador", "btLimpaFiador", kTodosFiltro);
        auto [cap, lcap] = filtro(p, "edCaptador", "btPesCaptador", "btLimpaCaptador", QStringLiteral("<TODOS>"));
        edProprietario = pro;
        edInquilino = inq;
        edFiador = fia;
        edCaptador = cap;
        cbbFilial = combo(p, "cbbFilial");
        cbbGerente = combo(p, "cbbGerente");
        f->addRow(QStringLiteral("Filtrar pelo Proprietário"), lpro);
        f->addRow(QStringLiteral("Filtrar pelo Inquilino"), linq);
        f->addRow(QStringLiteral("Filtrar pelo Fiador"), lfia);
        f->addRow(QStringLiteral("Filial responsável pelas chaves"), cbbFilial);
        f->addRow(QStringLiteral("Gerente responsável"), cbbGerente);
        f->addRow(QStringLiteral("Captador"), lcap);
    }
    // por Contratos
    {
        QWidget *p = pagina("tsContratos", QStringLiteral("por &Contratos"));
        auto *f = new QFormLayout(p);
        auto [loc, lloc] = filtro(p, "edContratoLocacao", "btPesContratoLocacao", "btLimpaContratoLocacao",
                                  kTodosFiltro);
        auto [adm, ladm] = filtro(p, "edContratoAdministracao", "btPesContratoAdministracao",
                                  "btLimpaContratoAdministracao", kTodosFiltro);
        edContratoLocacao = loc;
        edContratoAdministracao = adm;
        f->addRow(QStringLiteral("Filtrar pelo Contrato de Locação"), lloc);
        f->addRow(QStringLiteral("Filtrar pelo Contrato de Administração"), ladm);
    }
    // por Situação
    {
        QWidget *p = pagina("tsSituacao", QStringLiteral("por &Situação"));
        auto *v = new QVBoxLayout(p);
        grbSituacao = nomeado(new QGroupBox(QStringLiteral("Filtrar pela Situação do Imóvel"), p), "grbSituacao");
        auto *g = new QGridLayout(grbSituacao);
        ckbAlugado = caixa(grbSituacao, "ckbAlugado", QStringLiteral("Alugado"));
        ckbVistoriaInicial = caixa(grbSituacao, "ckbVistoriaInicial", QStringLiteral("A vistoriar"));
        ckbAvulso = caixa(grbSituacao, "ckbAvulso", QStringLiteral("Não contratado"));
        ckbDevolvido = caixa(grbSituacao, "ckbDevolvido", QStringLiteral("Devolvido / A vistoriar"));
        ckbDisponivelAluguel = caixa(grbSituacao, "ckbDisponivelAluguel", QStringLiteral("Disponível p/aluguel"));
        ckbParticipacao = caixa(grbSituacao, "ckbParticipacao", QStringLiteral("Com participação"));
        int i = 0;
        for (QCheckBox *c : {ckbAlugado, ckbVistoriaInicial, ckbAvulso, ckbDevolvido, ckbDisponivelAluguel,
                             ckbParticipacao}) {
            c->setChecked(true);
            g->addWidget(c, i % 3, i / 3);
            ++i;
        }
        pmnSituacao = nomeado(new QMenu(grbSituacao), "pmnSituacao");
        pmniMarcarTodos = nomeado(pmnSituacao->addAction(QStringLiteral("&Marcar todos")), "pmniMarcarTodos");
        pmniDesmarcarTodos = nomeado(pmnSituacao->addAction(QStringLiteral("&Desmarcar todos")), "pmniDesmarcarTodos");
        pmniInverterMarcacoes =
            nomeado(pmnSituacao->addAction(QStringLiteral("&Inverter marcações")), "pmniInverterMarcacoes");
        grbSituacao->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grbSituacao, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { pmnSituacao->popup(grbSituacao->mapToGlobal(pos)); });
        v->addWidget(grbSituacao);
        v->addStretch();
    }
    // por Valores
    {
        QWidget *p = pagina("tsValores", QStringLiteral("por &Valores"));
        auto *f = new QFormLayout(p);
        medAreaInicial = texto(p, "medAreaInicial", 100);
        medAreaFinal = texto(p, "medAreaFinal", 100);
        medAluguelInicial = texto(p, "medAluguelInicial", 100);
        medAluguelFinal = texto(p, "medAluguelFinal", 100);
        f->addRow(QStringLiteral("Área (M²)"), entre(p, medAreaInicial, QStringLiteral("a"), medAreaFinal));
        f->addRow(QStringLiteral("Valor de aluguel"), entre(p, medAluguelInicial, QStringLiteral("a"), medAluguelFinal));
    }
    // Ocorrências
    {
        QWidget *p = pagina("tsOcorrencias", QStringLiteral("&Ocorrências"));
        auto *v = new QVBoxLayout(p);
        ckbConsiderarOcorrencias = caixa(p, "ckbConsiderarOcorrencias", QStringLiteral("Considerar Eventos"));
        v->addWidget(ckbConsiderarOcorrencias);
        auto *h = new QHBoxLayout;
        grbPeriodo = nomeado(new QGroupBox(QStringLiteral("Período"), p), "grbPeriodo");
        auto *hp = new QHBoxLayout(grbPeriodo);
        medDataInicial = data(grbPeriodo, "medDataInicial");
        medDataFinal = data(grbPeriodo, "medDataFinal");
        hp->addWidget(medDataInicial);
        hp->addWidget(rotulo(QStringLiteral("a"), grbPeriodo));
        hp->addWidget(medDataFinal);
        hp->addStretch();
        grbPeriodo->setEnabled(false);
        rdgOcorrencias = nomeado(new RadioGroup(QStringLiteral("Eventos"), p), "rdgOcorrencias");
        rdgOcorrencias->setItems({QStringLiteral("Alugados"), QStringLiteral("Vistoriados"), QStringLiteral("Devolvidos"),
                                  QStringLiteral("Contratados"), QStringLiteral("Retirados"),
                                  QStringLiteral("Renegociados"), QStringLiteral("Renovados"),
                                  QStringLiteral("Suspensos")});
        rdgOcorrencias->setColumns(2);
        rdgOcorrencias->setEnabled(false);
        h->addWidget(grbPeriodo, 0, Qt::AlignTop);
        h->addWidget(rdgOcorrencias);
        v->addLayout(h);
        auto *grbReg = nomeado(new QGroupBox(QStringLiteral("Com registro de ocorrência"), p), "grbRegistroOcorrencia");
        auto *hr = new QHBoxLayout(grbReg);
        cbbTipOcor = combo(grbReg, "cbbTipOcor");
        medDatIniOcorImo = data(grbReg, "medDatIniOcorImo");
        medDatFimOcorImo = data(grbReg, "medDatFimOcorImo");
        hr->addWidget(cbbTipOcor);
        hr->addWidget(medDatIniOcorImo);
        hr->addWidget(rotulo(QStringLiteral("a"), grbReg));
        hr->addWidget(medDatFimOcorImo);
        hr->addStretch();
        v->addWidget(grbReg);
        v->addStretch();
    }
    // IPTU
    const QStringList tiposDebito = {QStringLiteral("Todos"), QStringLiteral("Não debitar"),
                                     QStringLiteral("Parcela única"), QStringLiteral("Parcelado c/desconto"),
                                     QStringLiteral("Parcelado s/desconto")};
    {
        QWidget *p = pagina("tsIPTU", QStringLiteral("&IPTU"));
        auto *g = new QGridLayout(p);
        ckbDebProp = caixa(p, "ckbDebProp", QStringLiteral("Débito ao Proprietário"));
        rgrTipoDebProp = nomeado(new RadioGroup(QString(), p), "rgrTipoDebProp");
        ckbDebInq = caixa(p, "ckbDebInq", QStringLiteral("Débito ao Inquilino"));
        rgrTipoDebInq = nomeado(new RadioGroup(QString(), p), "rgrTipoDebInq");
        for (RadioGroup *r : {rgrTipoDebProp, rgrTipoDebInq}) {
            r->setItems(tiposDebito);
            r->setItemIndex(0);
            r->setEnabled(false);
        }
        g->addWidget(ckbDebProp, 0, 0);
        g->addWidget(rgrTipoDebProp, 1, 0);
        g->addWidget(ckbDebInq, 0, 1);
        g->addWidget(rgrTipoDebInq, 1, 1);
        auto *lanc = nomeado(new QGroupBox(QStringLiteral("Lançamento"), p), "grbLancamento");
        auto *vl = new QVBoxLayout(lanc);
        ckbPgtoAdm = caixa(lanc, "ckbPgtoAdm", QStringLiteral("Pgto na Adm."));
        ckbGarantido = caixa(lanc, "ckbGarantido", QStringLiteral("Garantido"));
        ckbRepasse = caixa(lanc, "ckbRepasse", QStringLiteral("Com Repasse"));
        ckbNaoPagosNaAdm = caixa(lanc, "ckbNaoPagosNaAdm", QStringLiteral("Não pagos na Adm."));
        for (QCheckBox *c : {ckbPgtoAdm, ckbGarantido, ckbRepasse, ckbNaoPagosNaAdm})
            vl->addWidget(c);
        g->addWidget(lanc, 0, 2, 2, 1);
        auto *gerais = nomeado(new QGroupBox(QStringLiteral("Dados gerais"), p), "grbDadosGerais");
        auto *fg = new QFormLayout(gerais);
        medInsc = texto(gerais, "medInsc", 80);
        medInsc->setMaxLength(6);
        medDatIni = data(gerais, "medDatIni");
        medDatFim = data(gerais, "medDatFim");
        fg->addRow(QStringLiteral("Nº inscrição:"), medInsc);
        fg->addRow(QStringLiteral("Venc. 1ª parc."), entre(gerais, medDatIni, QStringLiteral("a"), medDatFim));
        g->addWidget(gerais, 2, 0, 1, 2);
        ckbOrdenarInsc = caixa(p, "ckbOrdenarInsc", QStringLiteral("Ordernar pelo Nº de Inscrição"));
        ckbSemInscIPTU = caixa(p, "ckbSemInscIPTU", QStringLiteral("Sem inscrição IPTU"));
        g->addWidget(ckbOrdenarInsc, 3, 0);
        g->addWidget(ckbSemInscIPTU, 3, 1);
        g->setRowStretch(4, 1);
    }
    // Condominio
    {
        QWidget *p = pagina("tsCondominio", QStringLiteral("Condominio"));
        auto *g = new QGridLayout(p);
        cbbCondominio = combo(p, "cbbCondominio");
        g->addWidget(rotulo(QStringLiteral("Nome do condominio"), p), 0, 0);
        g->addWidget(cbbCondominio, 0, 1, 1, 3);
        const auto simNao = [&](const char *nome, const QString &titulo, int coluna) {
            auto *r = nomeado(new RadioGroup(titulo, p), nome);
            r->setItems({QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
            r->setItemIndex(0);
            g->addWidget(r, 1, coluna);
            return r;
        };
        rdgControladoPelaAdm = simNao("rdgControladoPelaAdm", QStringLiteral("Controlado pela Adm"), 0);
        rdgpagopelaAdm = simNao("rdgpagopelaAdm", QStringLiteral("Pago pela Adm"), 1);
        rdgPcProp = simNao("rdgPcProp", QStringLiteral("Presta contas com Proprietário"), 2);
        medDiaVencCond1 = texto(p, "medDiaVencCond1", 40);
        medDiaVencCond2 = texto(p, "medDiaVencCond2", 40);
        medDiaVencCond1->setMaxLength(2);
        medDiaVencCond2->setMaxLength(2);
        medValcond1 = texto(p, "medValcond1", 100);
        medValCond2 = texto(p, "medValCond2", 100);
        medDatVerCond1 = data(p, "medDatVerCond1");
        medDatVerCond2 = data(p, "medDatVerCond2");
        medDatLancCond1 = data(p, "medDatLancCond1");
        medDatLancCond2 = data(p, "medDatLancCond2");
        g->addWidget(rotulo(QStringLiteral("Dia de vencimento entre"), p), 2, 0);
        g->addWidget(entre(p, medDiaVencCond1, QStringLiteral("e"), medDiaVencCond2), 2, 1);
        g->addWidget(rotulo(QStringLiteral("Valor entre "), p), 3, 0);
        g->addWidget(entre(p, medValcond1, QStringLiteral("e"), medValCond2), 3, 1);
        g->addWidget(rotulo(QStringLiteral("Sem verificação de condominio entre"), p), 4, 0);
        g->addWidget(entre(p, medDatVerCond1, QStringLiteral("e"), medDatVerCond2), 4, 1);
        g->addWidget(rotulo(QStringLiteral("Condominino lançado entre"), p), 5, 0);
        g->addWidget(entre(p, medDatLancCond1, QStringLiteral("e"), medDatLancCond2), 5, 1);
        g->setRowStretch(6, 1);
    }
    // Datas
    {
        QWidget *p = pagina("tsDatas", QStringLiteral("D&atas"));
        auto *f = new QFormLayout(p);
        medDataIniReaj = data(p, "medDataIniReaj");
        medDataFimReaj = data(p, "medDataFimReaj");
        ckbImoRenovar = caixa(p, "ckbImoRenovar", QStringLiteral("Mostrar somente imóveis alugados que estão a renovar"));
        medDataFimCtr1 = data(p, "medDataFimCtr1");
        medDataFimCtr2 = data(p, "medDataFimCtr2");
        medDataIniVenAlu = data(p, "medDataIniVenAlu");
        medDataFimVenAlu = data(p, "medDataFimVenAlu");
        f->addRow(QStringLiteral("Período de Reajuste"), entre(p, medDataIniReaj, QStringLiteral("a"), medDataFimReaj));
        f->addRow(ckbImoRenovar);
        f->addRow(QStringLiteral("Imóveis cujos contratos terminam no período"),
                  entre(p, medDataFimCtr1, QStringLiteral("a"), medDataFimCtr2));
        f->addRow(QStringLiteral("Com aluguel que vence entre "),
                  entre(p, medDataIniVenAlu, QStringLiteral("a"), medDataFimVenAlu));
    }
    // Diversos
    {
        QWidget *p = pagina("tsDiversos", QStringLiteral("&Diversos"));
        auto *f = new QFormLayout(p);
        cbbFinalidade = combo(p, "cbbFinalidade");
        cbbTipo = combo(p, "cbbTipo");
        auto [grupo, lgrupo] = filtro(p, "edCondominio", "btPesCondominio", "btLimpaCondominio", kTodosFiltro);
        edCondominio = grupo;
        medCodigoImovel = texto(p, "medCodigoImovel", 200);
        ckbReservados = caixa(p, "ckbReservados", QStringLiteral("Mostrar só os reservados"));
        medNumReserva = mascara(p, "medNumReserva", QStringLiteral("99999999;0; "), 90);
        medNumReserva->setEnabled(false);
        medCodigoEsp = texto(p, "medCodigoEsp", 140);
        medCodigoEsp->setMaxLength(20);
        medQtdDiasDesocup = texto(p, "medQtdDiasDesocup", 60);
        cbbFilialAdm = combo(p, "cbbFilialAdm");
        auto *reserva = new QWidget(p);
        auto *hr = new QHBoxLayout(reserva);
        hr->setContentsMargins(0, 0, 0, 0);
        hr->addWidget(ckbReservados);
        hr->addWidget(rotulo(QStringLiteral("Reserva Nº:"), reserva));
        hr->addWidget(medNumReserva);
        hr->addStretch();
        ckbReservados->setParent(reserva);
        medNumReserva->setParent(reserva);
        auto *dias = new QWidget(p);
        auto *hd = new QHBoxLayout(dias);
        hd->setContentsMargins(0, 0, 0, 0);
        hd->addWidget(medQtdDiasDesocup);
        hd->addWidget(rotulo(QStringLiteral("Dias"), dias));
        hd->addStretch();
        medQtdDiasDesocup->setParent(dias);
        f->addRow(QStringLiteral("Finalidade:"), cbbFinalidade);
        f->addRow(QStringLiteral("Tipo:"), cbbTipo);
        f->addRow(QStringLiteral("Grupo de imóveis:"), lgrupo);
        f->addRow(QStringLiteral("Código:"), medCodigoImovel);
        f->addRow(reserva);
        f->addRow(QStringLiteral("Código especial:"), medCodigoEsp);
        f->addRow(QStringLiteral("Desocupado a mais de"), dias);
        f->addRow(QStringLiteral("Adm. por:"), cbbFilialAdm);
    }
    // Diversos 2
    {
        QWidget *p = pagina("tsDiversos2", QStringLiteral("Diversos &2"));
        auto *g = new QGridLayout(p);
        ckbDestaquePrimPag = caixa(p, "ckbDestaquePrimPag", QStringLiteral("Somente destaques de 1º página"));
        ckbSuspenso = caixa(p, "ckbSuspenso", QStringLiteral("Visualizar Imóveis suspensos"));
        medTxAdm1 = texto(p, "medTxAdm1", 80);
        medTxAdm2 = texto(p, "medTxAdm2", 80);
        ckbDestaque = caixa(p, "ckbDestaque", QStringLiteral("Retornar imóveis em destaque"));
        ckbAnuncios = caixa(p, "ckbAnuncios",
                            QStringLiteral("Somente imóveis cujo custo do anúncio não seja de resp. da Adm."));
        ckbSemFotosDestaque = caixa(p, "ckbSemFotosDestaque", QStringLiteral("Somente imóveis sem fotos de destaque "));
        edLetraIni = nomeado(new QLineEdit(p), "edLetraIni");
        edLetraFim = nomeado(new QLineEdit(p), "edLetraFim");
        for (QLineEdit *l : {edLetraIni, edLetraFim}) {
            l->setMaxLength(1);
            l->setFixedWidth(30);
        }
        g->addWidget(ckbDestaquePrimPag, 0, 0);
        g->addWidget(ckbSuspenso, 1, 0);
        auto *tx = new QWidget(p);
        auto *htx = new QHBoxLayout(tx);
        htx->setContentsMargins(0, 0, 0, 0);
        htx->addWidget(rotulo(QStringLiteral("Tx. Adm. entre"), tx));
        htx->addWidget(entre(tx, medTxAdm1, QStringLiteral("e"), medTxAdm2));
        g->addWidget(tx, 2, 0);
        g->addWidget(ckbDestaque, 3, 0);
        g->addWidget(ckbAnuncios, 4, 0, 1, 2);
        g->addWidget(ckbSemFotosDestaque, 5, 0, 1, 2);
        auto *letras = new QWidget(p);
        auto *hl = new QHBoxLayout(letras);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->addWidget(rotulo(QStringLiteral("Proprietários cujas letras iniciais estejam entre"), letras));
        hl->addWidget(entre(letras, edLetraIni, QStringLiteral("e"), edLetraFim));
        g->addWidget(letras, 6, 0, 1, 2);
        auto *portais = nomeado(new QTabWidget(p), "pgcPortais");
        const auto portal = [&](const char *nome, const QString &titulo,
                                std::initializer_list<std::pair<QCheckBox **, std::pair<const char *, QString>>> caixas) {
            auto *w = nomeado(new QWidget(portais), nome);
            auto *vw = new QVBoxLayout(w);
            for (const auto &[alvo, dados] : caixas) {
                *alvo = caixa(w, dados.first, dados.second);
                vw->addWidget(*alvo);
            }
            vw->addStretch();
            portais->addTab(w, titulo);
        };
        portal("tsVivaReal", QStringLiteral("Viva Real"),
               {{&ckbPublicaVivaReal, {"ckbPublicaVivaReal", QStringLiteral("Publica Viva Real")}},
                {&ckbDestaqueVivaReal, {"ckbDestaqueVivaReal", QStringLiteral("Destaque Viva Real")}}});
        portal("tsZap", QStringLiteral("Zap"),
               {{&ckbPublicaZap, {"ckbPublicaZap", QStringLiteral("Publica no ZAP")}},
                {&ckbDestaqueZap, {"ckbDestaqueZap", QStringLiteral("Destaques do ZAP")}}});
        portal("tsOPovo", QStringLiteral("O Povo"),
               {{&ckbPublicaPovo, {"ckbPublicaPovo", QStringLiteral("Publica no O POVO")}},
                {&ckbDestaquePovo, {"ckbDestaquePovo", QStringLiteral("Destaque no O POVO")}}});
        portal("tsImovelweb", QStringLiteral("Imovelweb"),
               {{&ckbPublicaImovelWeb, {"ckbPublicaImovelWeb", QStringLiteral("Publica ImovelWeb")}}});
        g->addWidget(portais, 0, 1, 4, 1);
        g->setRowStretch(7, 1);
    }

    // Keys each edit accepts (backspace always).
    const QString moeda = kDigitos + u',';
    for (MaskEdit *o : {medAreaInicial, medAreaFinal, medAluguelInicial, medAluguelFinal, medValcond1, medValCond2,
                        medTxAdm1, medTxAdm2})
        m_teclasAceitas.insert(o, moeda);
    for (MaskEdit *d : editoresData())
        m_teclasAceitas.insert(d, kDigitos);
    for (MaskEdit *o : {medNumero, medQtdDiasDesocup, medDiaVencCond1, medDiaVencCond2})
        m_teclasAceitas.insert(o, kDigitos);
    m_teclasAceitas.insert(medCodigoImovel, kDigitos + QStringLiteral(";-"));
    m_teclasAceitas.insert(medNumReserva, kDigitos + QStringLiteral(";-"));
    // The window already sees every event of the application first (the base's filter).

    PG_PAR->setCurrentIndex(0);
}

QList<MaskEdit *> TFR_LOCIMO::editoresData() const
{
    return {medDataInicial,   medDataFinal,     medDatIniOcorImo, medDatFimOcorImo, medDatIni,
            medDatFim,        medDatVerCond1,   medDatVerCond2,   medDatLancCond1,  medDatLancCond2,
            medDataIniReaj,   medDataFimReaj,   medDataFimCtr1,   medDataFimCtr2,   medDataIniVenAlu,
            medDataFimVenAlu};
}

void TFR_LOCIMO::ligaEventos()
{
    // Cascades.
    connect(cbbPais, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT EST_ISN, EST_NOM FROM TAB_EST WHERE PAI_ISN = :pPaiIsn ORDER BY EST_NOM"));
        q->param(QStringLiteral("pPaiIsn")) = fgPegaChaveCombo(cbbPais);
        fgCarregaCombo(*q, cbbEstado, 3, 0);
        cbbLocal->clear();
        cbbBairro->clear();
    });
    connect(cbbEstado, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT LOC_ISN, LOC_NOM FROM TAB_LOC WHERE EST_ISN = :pEstIsn ORDER BY LOC_NOM"));
        q->param(QStringLiteral("pEstIsn")) = fgPegaChaveCombo(cbbEstado);
        fgCarregaCombo(*q, cbbLocal, 4, 0);
        cbbBairro->clear();
    });
    connect(cbbLocal, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT BAI_ISN, BAI_NOM_ABR FROM TAB_BAI WHERE LOC_ISN = :pLocIsn ORDER BY BAI_NOM_ABR"));
        q->param(QStringLiteral("pLocIsn")) = fgPegaChaveCombo(cbbLocal);
        fgCarregaCombo(*q, cbbBairro, 3, 0);
    });
    connect(cbbEmpresa, &QComboBox::activated, this, [this] {
        PoolQuery q;
        q->sql(QStringLiteral("SELECT IMO_ISN, IMO_DES_EMP FROM TAB_IMO WHERE PES_ISN_PRO = :pPesIsn"
                              " ORDER BY IMO_DES_EMP"));
        q->param(QStringLiteral("pPesIsn")) = fgPegaChaveCombo(cbbEmpresa);
        fgCarregaCombo(*q, cbbEmpreendimento, 3, 0);
    });

    // Check-box couplings.
    connect(ckbGarantido, &QCheckBox::toggled, this, [this](bool m) {
        if (m)
            ckbRepasse->setChecked(true);
    });
    connect(ckbRepasse, &QCheckBox::toggled, this, [this](bool m) {
        if (!m)
            ckbGarantido->setChecked(false);
    });
    const auto grupoDebito = [](RadioGroup *r, bool m) {
        r->setEnabled(m);
        QPalette cores = r->palette();
        cores.setColor(QPalette::WindowText, m ? Qt::black : Qt::gray);
        r->setPalette(cores);
    };
    connect(ckbDebProp, &QCheckBox::toggled, this, [=, this](bool m) { grupoDebito(rgrTipoDebProp, m); });
    connect(ckbDebInq, &QCheckBox::toggled, this, [=, this](bool m) { grupoDebito(rgrTipoDebInq, m); });
    connect(ckbConsiderarOcorrencias, &QCheckBox::toggled, this, [this](bool m) {
        grbPeriodo->setEnabled(m);
        rdgOcorrencias->setEnabled(m);
        if (!m) {
            medDataInicial->setText(QString());
            medDataFinal->setText(QString());
            limpaRadio(rdgOcorrencias);
        }
    });
    connect(ckbReservados, &QCheckBox::toggled, this, [this](bool m) {
        medNumReserva->setEnabled(m);
        if (m)
            medNumReserva->setFocus();
    });
    connect(ckbImoRenovar, &QCheckBox::toggled, this, &TFR_LOCIMO::situacaoRenovar);
    connect(pmniMarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(1, grbSituacao); });
    connect(pmniDesmarcarTodos, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(2, grbSituacao); });
    connect(pmniInverterMarcacoes, &QAction::triggered, this, [this] { fgMarcaCheckBoxes(3, grbSituacao); });

    // Person, contract and group filters.
    for (QLineEdit *e : {edProprietario, edInquilino, edFiador, edCaptador})
        connect(m_botoesFiltro.value(e).first, &QToolButton::clicked, this, [this, e] { escolhePessoa(e); });
    connect(m_botoesFiltro.value(edContratoLocacao).first, &QToolButton::clicked, this,
            [this] { escolheContrato(edContratoLocacao, true); });
    connect(m_botoesFiltro.value(edContratoAdministracao).first, &QToolButton::clicked, this,
            [this] { escolheContrato(edContratoAdministracao, false); });
    connect(m_botoesFiltro.value(edCondominio).first, &QToolButton::clicked, this, [this] { escolheGrupo(); });
    for (auto it = m_botoesFiltro.cbegin(); it != m_botoesFiltro.cend(); ++it) {
        QLineEdit *e = it.key();
        connect(it.value().second, &QToolButton::clicked, this, [this, e] { limpaFiltro(e); });
    }
    // Leaving the group or captador edit empty: no filter, the edit disabled.
    for (QLineEdit *e : {edCondominio, edCaptador}) {
        e->setReadOnly(false);
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->text().trimmed().isEmpty()) {
                e->setText(kTodosFiltro);
                e->setProperty("Tag", 0);
                e->setEnabled(false);
            }
        });
    }

    // Every criterion closes the results.
    for (QComboBox *c : findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, &TFR_LOC::Change);
    for (QCheckBox *c : findChildren<QCheckBox *>())
        connect(c, &QCheckBox::toggled, this, &TFR_LOC::Change);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TFR_LOC::Change);
}

void TFR_LOCIMO::situacaoRenovar(bool marcado)
{
    for (QCheckBox *c : {ckbAlugado, ckbVistoriaInicial, ckbAvulso, ckbDevolvido, ckbDisponivelAluguel,
                         ckbParticipacao})
        c->setChecked(marcado ? c == ckbAlugado : true);
    ckbSuspenso->setChecked(!marcado);
}

// ---- combos -----------------------------------------------------------------------------

void TFR_LOCIMO::CarregaCombos()
{
    PG_PAR->setCurrentIndex(0);
    QR_LOC.setDatabaseName(QStringLiteral("VELMARO"));
    setCursor(Qt::WaitCursor);
    try {
        const auto carrega = [](QComboBox *c, const QString &sql, int tipo) {
            PoolQuery q;
            q->sql(sql);
            fgCarregaCombo(*q, c, tipo, 0);
        };
        carrega(cbbPais, QStringLiteral("SELECT PAI_ISN, PAI_NOM FROM TAB_PAI"), 3);
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT PES_ISN, PES_NOM FROM TAB_PES WHERE PES_TIP_COD = :pJuridica AND PES_ISN IN"
                                  " (SELECT PES_ISN_PRO FROM TAB_IMO WHERE IMO_TIP = :pEmpreendimento)"
                                  " ORDER BY PES_NOM"));
            q->param(QStringLiteral("pJuridica")) = 1;
            q->param(QStringLiteral("pEmpreendimento")) = 1;
            fgCarregaCombo(*q, cbbEmpresa, 4, 0);
        }
        carrega(cbbFinalidade, QStringLiteral("SELECT FIN_ISN, FIN_DES FROM TAB_FIN"), 3);
        carrega(cbbTipo, QStringLiteral("SELECT TIM_ISN, TIM_DES_ABR FROM TAB_TIM"), 3);
        carrega(cbbTipOcor, QStringLiteral("SELECT TOI_ISN, TOI_DES FROM TAB_TOI"), 3);
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT DISTINCT LOG_DES_TIP FROM TAB_LOG WHERE LOG_DES_TIP IS NOT NULL"
                                  " ORDER BY LOG_DES_TIP"));
            q->open();
            cbbTipoLogradouro->clear();
            cbbTipoLogradouro->addItem(fgTextoItemEspecial(3), fgChaveItemEspecial(3));
            for (; !q->eof(); q->next())
                cbbTipoLogradouro->addItem(q->field(QStringLiteral("LOG_DES_TIP")).asString());
            q->close();
            cbbTipoLogradouro->setCurrentIndex(0);
        }
        carrega(cbbCondominio, QStringLiteral("SELECT CDM_ISN, CDM_NOM FROM TAB_CDM ORDER BY CDM_NOM"), 3);
        carrega(cbbFilial, QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM"), 7);
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT FIL_ISN, FIL_NOM FROM TAB_FIL ORDER BY FIL_NOM"));
            fgCarregaComboFiliais(*q, cbbFilialAdm, 3, 0);
        }
        {
            PoolQuery q;
            q->sql(QStringLiteral("SELECT PES.PES_ISN, PES.PES_NOM FROM TAB_PES PES INNER JOIN TAB_USU USU"
                                  " ON USU.PES_ISN = PES.PES_ISN WHERE USU.USU_TIP_USU_GER = :pGerente"
                                  " ORDER BY PES.PES_NOM"));
            q->param(QStringLiteral("pGerente")) = 1;
            fgCarregaCombo(*q, cbbGerente, 7, 0);
        }
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
    unsetCursor();
}

// ---- filters ----------------------------------------------------------------------------

FiltrosImoveis TFR_LOCIMO::Filtros() const
{
    FiltrosImoveis f;
    const auto tag = [](const QLineEdit *e) { return e->property("Tag").toInt(); };
    f.restricao = RestricaoConsulta;
    f.paisIsn = fgPegaChaveCombo(cbbPais);
    f.estadoIsn = fgPegaChaveCombo(cbbEstado);
    f.localIsn = fgPegaChaveCombo(cbbLocal);
    f.bairroIsn = fgPegaChaveCombo(cbbBairro);
    if (cbbTipoLogradouro->currentIndex() > 0)
        f.tipoLogradouro = cbbTipoLogradouro->currentText();
    f.logradouro = edNomeLog->text();
    f.cep = medCep->isBlank() ? QString() : medCep->text();
    f.numero = medNumero->text();
    f.empresaIsn = fgPegaChaveCombo(cbbEmpresa);
    f.empreendimentoIsn = fgPegaChaveCombo(cbbEmpreendimento);
    f.proprietarioIsn = tag(edProprietario);
    f.inquilinoIsn = tag(edInquilino);
    f.fiadorIsn = tag(edFiador);
    f.filialIsn = fgPegaChaveCombo(cbbFilial);
    f.gerenteIsn = fgPegaChaveCombo(cbbGerente);
    f.captadorIsn = tag(edCaptador);
    f.contratoLocacaoIsn = tag(edContratoLocacao);
    f.contratoAdministracaoIsn = tag(edContratoAdministracao);
    f.alugado = ckbAlugado->isChecked();
    f.aVistoriar = ckbVistoriaInicial->isChecked();
    f.naoContratado = ckbAvulso->isChecked();
    f.devolvido = ckbDevolvido->isChecked();
    f.disponivelAluguel = ckbDisponivelAluguel->isChecked();
    f.participacao = ckbParticipacao->isChecked();
    f.suspensos = ckbSuspenso->isChecked();
    f.areaInicial = medAreaInicial->text();
    f.areaFinal = medAreaFinal->text();
    f.aluguelInicial = medAluguelInicial->text();
    f.aluguelFinal = medAluguelFinal->text();
    if (ckbConsiderarOcorrencias->isChecked() && rdgOcorrencias->itemIndex() >= 0) {
        f.evento = static_cast<EventoImovel>(rdgOcorrencias->itemIndex());
        f.eventoInicio = dataDe(medDataInicial);
        f.eventoFim = dataDe(medDataFinal);
    }
    f.tipoOcorrenciaIsn = fgPegaChaveCombo(cbbTipOcor);
    f.ocorrenciaInicio = dataDe(medDatIniOcorImo);
    f.ocorrenciaFim = dataDe(medDatFimOcorImo);
    f.debitoProprietario = ckbDebProp->isChecked();
    f.tipoDebitoProprietario = rgrTipoDebProp->itemIndex();
    f.debitoInquilino = ckbDebInq->isChecked();
    f.tipoDebitoInquilino = rgrTipoDebInq->itemIndex();
    f.pgtoAdm = ckbPgtoAdm->isChecked();
    f.garantido = ckbGarantido->isChecked();
    f.repasse = ckbRepasse->isChecked();
    f.naoPagosAdm = ckbNaoPagosNaAdm->isChecked();
    f.inscricao = medInsc->text();
    f.iptuInicio = dataDe(medDatIni);
    f.iptuFim = dataDe(medDatFim);
    f.ordenarInscricao = ckbOrdenarInsc->isChecked();
    f.semInscricao = ckbSemInscIPTU->isChecked();
    f.condominioIsn = fgPegaChaveCombo(cbbCondominio);
    f.controladoAdm = rdgControladoPelaAdm->itemIndex();
    f.pagoAdm = rdgpagopelaAdm->itemIndex();
    f.prestaContasProprietario = rdgPcProp->itemIndex();
    f.diaVencimento1 = medDiaVencCond1->text();
    f.diaVencimento2 = medDiaVencCond2->text();
    f.valorCondominio1 = medValcond1->text();
    f.valorCondominio2 = medValCond2->text();
    f.verificacaoInicio = dataDe(medDatVerCond1);
    f.verificacaoFim = dataDe(medDatVerCond2);
    f.lancamentoInicio = dataDe(medDatLancCond1);
    f.lancamentoFim = dataDe(medDatLancCond2);
    f.tipoLancamentoCondominio = gPr2CodCond;
    f.vencimentoAluguelInicio = dataDe(medDataIniVenAlu);
    f.vencimentoAluguelFim = dataDe(medDataFimVenAlu);
    f.finalidadeIsn = fgPegaChaveCombo(cbbFinalidade);
    f.tipoIsn = fgPegaChaveCombo(cbbTipo);
    f.grupoIsn = tag(edCondominio);
    f.codigos = medCodigoImovel->text();
    f.reservados = ckbReservados->isChecked();
    f.numeroReserva = textoDe(medNumReserva);
    f.codigoEspecial = medCodigoEsp->text();
    f.diasDesocupado = medQtdDiasDesocup->text();
    f.filialAdmIsn = cbbFilialAdm->currentIndex() > 0 ? fgChaveItemCombo(cbbFilialAdm, cbbFilialAdm->currentIndex())
                                                      : -1;
    f.destaque = ckbDestaque->isChecked();
    f.destaquePrimeiraPagina = ckbDestaquePrimPag->isChecked();
    f.destaqueZap = ckbDestaqueZap->isChecked();
    f.destaquePovo = ckbDestaquePovo->isChecked();
    f.destaqueVivaReal = ckbDestaqueVivaReal->isChecked();
    f.publicaImovelWeb = ckbPublicaImovelWeb->isChecked();
    f.publicaVivaReal = ckbPublicaVivaReal->isChecked();
    f.publicaZap = ckbPublicaZap->isChecked();
    f.publicaPovo = ckbPublicaPovo->isChecked();
    f.semFotosDestaque = ckbSemFotosDestaque->isChecked();
    f.anuncios = ckbAnuncios->isChecked();
    f.taxaAdm1 = medTxAdm1->text();
    f.taxaAdm2 = medTxAdm2->text();
    f.letraInicial = edLetraIni->text();
    f.letraFinal = edLetraFim->text();
    f.agora = QDateTime::currentDateTime();
    return f;
}

void TFR_LOCIMO::escolhePessoa(QLineEdit *edit)
{
    if (!fgVerificaPermissao(QStringLiteral("TFR_LOCPES"), true))
        return;
    TFR_LOCPES picker(this);
    // The lists first: loading them gives the role boxes back to the user.
    picker.Ativado = true;
    picker.CarregaCombos();
    picker.MostraPainelSelecao(true);
    TCriteriosPessoas *c = picker.Criterios;
    c->DesmarcarTodos->trigger();
    if (edit == edProprietario)
        c->ckbProprietario->setChecked(true);
    else if (edit == edInquilino)
        c->ckbInquilino->setChecked(true);
    else if (edit == edFiador)
        c->ckbFiador->setChecked(true);
    else
        c->ckbFuncionario->setChecked(true);
    c->grbFuncaoSistema->setEnabled(false);
    if (picker.ShowModal() != mrOk)
        return;
    auto pessoas = picker.TomaPessoas();
    if (pessoas.empty())
        return;
    edit->setEnabled(true);
    edit->setText(pessoas.back()->Nome);
    edit->setProperty("Tag", pessoas.back()->PesIsn);
}

void TFR_LOCIMO::escolheContrato(QLineEdit *edit, bool locacao)
{
    if (!fgVerificaPermissao(locacao ? QStringLiteral("TFR_CONCONLV") : QStringLiteral("TFR_CONCONAD"), true))
        return;
    PedidoEscolhaContrato pedido;
    pedido.dono = this;
    if (locacao) {
        pedido.titulo = QStringLiteral(" - somente Contratos de Locação");
        pedido.restricao = QStringLiteral(" And TCN_ISN = ") + QString::number(3);
    }
    const auto escolhido =
        fgEscolheContrato(locacao ? PickerContrato::Locacao : PickerContrato::Administracao, pedido);
    if (!escolhido)
        return;
    edit->setText(escolhido->texto);
    edit->setProperty("Tag", escolhido->chave);
}

void TFR_LOCIMO::escolheGrupo()
{
    if (!fgVerificaPermissao(QStringLiteral("TfrmConsultaCondominio"), true))
        return;
    const auto grupo = fgEscolheGrupoImovel(this);
    if (!grupo)
        return;
    edCondominio->setText(grupo->Nome);
    edCondominio->setProperty("Tag", grupo->CndIsn);
    edCondominio->setEnabled(true);
}

void TFR_LOCIMO::limpaFiltro(QLineEdit *edit)
{
    const QString todos = edit == edCaptador ? QStringLiteral("<TODOS>") : kTodosFiltro;
    if (edit->text() != todos) {
        edit->setText(todos);
        edit->setProperty("Tag", 0);
    }
}

// ---- keys -------------------------------------------------------------------------------

bool TFR_LOCIMO::FormKeyDown(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (e->key() == Qt::Key_L || e->key() == Qt::Key_D)) {
        for (QLineEdit *edit : {edProprietario, edInquilino, edFiador, edContratoAdministracao, edContratoLocacao,
                                edCondominio}) {
            if (!edit->hasFocus())
                continue;
            const auto botoes = m_botoesFiltro.value(edit);
            if (e->key() == Qt::Key_L)
                botoes.first->click();
            else
                botoes.second->click();
            return true;
        }
    }
    return TFR_LOC::FormKeyDown(e);
}

bool TFR_LOCIMO::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        if (k->modifiers() & Qt::ControlModifier) {
            // Ctrl+L and Ctrl+D: FormKeyDown, through the base.
        } else if (watched == cbbTipoLogradouro && !t.isEmpty() && t != t.toUpper()) {
            QKeyEvent maiuscula(QEvent::KeyPress, k->key(), k->modifiers(), t.toUpper());
            QApplication::sendEvent(cbbTipoLogradouro, &maiuscula);
            return true;
        } else if (m_teclasAceitas.contains(watched) && !t.isEmpty() && t.at(0).unicode() >= 0x20
                   && !m_teclasAceitas.value(watched).contains(t.at(0))) {
            return true;   // a key the edit does not take
        }
    } else if (e->type() == QEvent::FocusOut && !m_validandoData) {
        // Leaving a date edit with a date that does not exist brings the user back to it.
        auto *edit = qobject_cast<MaskEdit *>(watched);
        const auto motivo = static_cast<QFocusEvent *>(e)->reason();
        if (edit && editoresData().contains(edit) && motivo != Qt::PopupFocusReason
            && motivo != Qt::ActiveWindowFocusReason) {
            m_validandoData = true;
            const bool valida = (edit == medDatIni || edit == medDatFim)
                                    ? (edit->isBlank() || fgValidaDataEdit(edit))
                                    : fgValidaDataEditOpcional(edit);
            if (!valida)
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
            m_validandoData = false;
        }
    }
    return TFR_LOC::eventFilter(watched, e);
}

// ---- search -----------------------------------------------------------------------------

void TFR_LOCIMO::BT_ATUClick()
{
    TFR_LOC::BT_ATUClick();
    FechaConsultas();
    QR_LOC.close();
    ConsultaImoveis consulta;
    if (!fgMontaConsultaImoveis(Filtros(), consulta)) {
        unsetCursor();
        BT_ATU->setEnabled(true);
        HabilitaBotoes();
        return;
    }
    QR_LOC.sql(consulta.sql());
    QR_LOC.clearParams();
    consulta.aplicaParametros(QR_LOC);
    AbreResultado();
    if (!QR_LOC.active())
        return;   // logged and shown; the tree stays as it was
    MostraPainelSelecao(ModoSelecao);
    HabilitaBotoes();
    if (QR_LOC.isEmpty()) {
        trvImoveis->clear();
        m_imoveis.clear();
        stxNumRegistros->setText(QStringLiteral("000000"));
        return;
    }
    fgIniciaBarraProgresso(QR_LOC.recordCount(), 0, 0, QStringLiteral("Executando consulta. Aguarde ..."));
    MontaArvoreImoveis();
    fgFechaBarraProgresso();
}

void TFR_LOCIMO::HabilitaBotoes()
{
    TFR_LOC::HabilitaBotoes();
    if (!BT_ENV || !stxNumRegistros)
        return;   // still being built
    const bool temLinhas = QR_LOC.active() && !QR_LOC.isEmpty();
    BT_OK->setEnabled(temLinhas && PN_BOT->isVisible());
    if (spbMalaDireta)
        spbMalaDireta->setEnabled(temLinhas);
    BT_ENV->setEnabled(temLinhas && PN_BOT->isVisible());
    if (!temLinhas)
        stxNumRegistros->setText(QStringLiteral("000000"));
}

void TFR_LOCIMO::MontaArvoreImoveis()
{
    trvImoveis->setUpdatesEnabled(false);
    trvImoveis->clear();
    m_imoveis.clear();
    int n = 0;
    for (QR_LOC.first(); !QR_LOC.eof(); QR_LOC.next()) {
        auto imovel = std::make_shared<clImovel>();
        imovel->Isn = QR_LOC.value(QStringLiteral("IMO_ISN")).toInt();
        imovel->Status = QR_LOC.value(QStringLiteral("IMO_STA")).toInt();
        imovel->Suspenso = QR_LOC.value(QStringLiteral("IMO_TIP_SUS")).toInt();
        imovel->Finalidade = QR_LOC.value(QStringLiteral("FIN_ISN")).toInt();
        imovel->Logradouro = QR_LOC.text(QStringLiteral("IMO_DES_LOG"));
        imovel->TipoLogradouro = QR_LOC.text(QStringLiteral("LOG_DES_TIP"));
        imovel->Numero = QR_LOC.text(QStringLiteral("IMO_NUM_END"));
        imovel->Complemento = QR_LOC.text(QStringLiteral("IMO_DES_COM"));
        imovel->Bairro = QR_LOC.text(QStringLiteral("IMO_DES_BAI"));
        imovel->TipoImovel = QR_LOC.text(QStringLiteral("TIM_DES"));
        imovel->TipoImovelAbreviado = QR_LOC.text(QStringLiteral("TIM_DES_ABR"));
        imovel->ContratoAdm = QR_LOC.value(QStringLiteral("CTA_ISN")).toInt();
        imovel->Contrato = QR_LOC.value(QStringLiteral("CON_ISN")).toInt();
        imovel->CodigoEspecial = QR_LOC.text(QStringLiteral("IMO_COD_ESP"));
        imovel->Filial = QR_LOC.value(QStringLiteral("FIL_ISN")).toInt();
        imovel->NomeFilial = QR_LOC.text(QStringLiteral("FIL_NOM"));
        imovel->ValorAluguel = moeda(QR_LOC.value(QStringLiteral("IMO_VAL_ALU")));
        imovel->ValorVenda = moeda(QR_LOC.value(QStringLiteral("IMO_VAL_VEN")));
        imovel->ValorCondominio = moeda(QR_LOC.value(QStringLiteral("IMO_VAL_CDM")));
        imovel->Area = moeda(QR_LOC.value(QStringLiteral("IMO_VAL_ARE")));
        imovel->Descricao = QR_LOC.text(QStringLiteral("Endereco"));
        auto *no = new QTreeWidgetItem(trvImoveis);
        no->setText(0, imovel->TipoImovelAbreviado.isEmpty() ? imovel->Descricao
                                                              : imovel->TipoImovelAbreviado + QStringLiteral(" - ")
                                                                    + imovel->Descricao);
        no->setData(0, Qt::UserRole, int(m_imoveis.size()));
        m_imoveis.push_back(std::move(imovel));
        ++n;
        if (n % 50 == 0)
            fgAtualizaBarraProgresso(n, QStringLiteral("Executando consulta. Aguarde ..."));
    }
    QR_LOC.first();
    trvImoveis->setUpdatesEnabled(true);
    if (trvImoveis->topLevelItemCount() > 0)
        trvImoveis->setCurrentItem(trvImoveis->topLevelItem(0));
    stxNumRegistros->setText(QString::number(n).rightJustified(6, u'0'));
}

std::shared_ptr<clImovel> TFR_LOCIMO::ObjetoNo(const QTreeWidgetItem *no) const
{
    if (!no)
        return nullptr;
    const int i = no->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < int(m_imoveis.size()) ? m_imoveis[size_t(i)] : nullptr;
}

void TFR_LOCIMO::BT_ENVClick()
{
    auto imovel = ObjetoNo(trvImoveis->currentItem());
    if (!imovel)
        return;
    for (const auto &enviado : ListaEnviados)
        if (enviado->Isn == imovel->Isn)
            return;
    ListaEnviados.push_back(imovel);
}

void TFR_LOCIMO::BT_CANClick()
{
    SetModalResult(mrCancel);
}

void TFR_LOCIMO::spbMalaDiretaClick()
{
    try {
        TfrmParametrosMalaDireta janela(this);
        janela.trvImoveis = trvImoveis;
        janela.ObjetoNo = [this](const QTreeWidgetItem *no) -> clPai * { return ObjetoNo(no).get(); };
        janela.exec();
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
        fgMostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro !!"), 3);
    }
}

void TFR_LOCIMO::MostraPainelSelecao(bool mostra)
{
    PN_BOT->setVisible(mostra);
}

void TFR_LOCIMO::DefineTitulo(const QString &texto)
{
    TituloRestricao = texto;
    setWindowTitle(texto.isEmpty() ? QStringLiteral("Consulta de imóveis")
                                   : QStringLiteral("Consulta de imóveis - ") + texto);
}
