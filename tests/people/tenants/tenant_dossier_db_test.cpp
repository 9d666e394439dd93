/*
 * Drives the tenant dossier wizard and its asset dialog through their widgets, then compares the
 * screen with the rows in TAB_PEC and TAB_PAT. The fixture seeds people, statuses and property
 * types, opens the window for one person and offers helpers that type, click and read back lists.
 * The first two pages reach the database as they are left, while assets stay in the window's list
 * until "Gravar e Sair" replaces the stored ones. Modal dialogs block the click that opens them,
 * so the code that answers them must be queued before that click. Message boxes go to the
 * recorder, which also supplies the answers to questions.
 */
#include "support/db_fixture.h"

#include "core/services/session.h"
#include "people/tenants/asset_data.h"
#include "people/search/people_search.h"
#include "people/tenants/tenant_dossier.h"
#include "platform/format/number_format.h"
#include "platform/ui/mask_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A vehicle or a property as the user types it into the asset dialog: the kind, the
// property type chosen and the editors typed into, by name.
struct Bem
{
    bool imovel;
    // Key of the property type in TAB_TIM. It is ignored for a vehicle, and 0 stands for a
    // property whose type was not chosen.
    int tipoImovel;
    // Editors are filled in this order; one left out keeps what the dialog opened with.
    std::vector<std::pair<const char *, QString>> digitado;
};

// The dossier window offscreen, opened as the contract windows open it.
class TenantDossierDbTest : public DbTest
{
protected:
    // Persons 7, 8 and 9 all begin with "AN" and start without a dossier, so each test decides who
    // has one. The status and type keys inserted here reappear as numbers in the expected rows.
    void SetUp() override
    {
        DbTest::SetUp();
        rows().person(1).name("DIRETOR");
        rows().person(7).name("ANA").cpf("28374651946");
        rows().person(8).name("ANTONIO").cpf("11144477735");
        rows().person(9).name("ANDRE");
        execAll({"INSERT INTO TAB_USU (USU_ISN, PES_ISN, USU_TIP_USU_DIR, USU_TIP_USU_SUP) VALUES (1, 1, 1, 0)",
                 "INSERT INTO TAB_TSC (TSC_ISN, TSC_DES) VALUES (1, 'APROVADO')",
                 "INSERT INTO TAB_TSC (TSC_ISN, TSC_DES) VALUES (2, 'REPROVADO')",
                 "INSERT INTO TAB_TSC (TSC_ISN, TSC_DES) VALUES (3, 'EM ANALISE')",
                 "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (1, 'CASA')",
                 "INSERT INTO TAB_TIM (TIM_ISN, TIM_DES) VALUES (2, 'APARTAMENTO')"});
        // Dossiers saved in these tests are expected to carry this person as PES_ISN_USU.
        gPesIsnUsuario = 1;
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive the
        // database set up for it. Deleting is harmless when a test opened none, because the
        // pointer is then null.
        delete janela.data();
        DbTest::TearDown();
    }

    // The person's dossier (a new one when none), the person fixed.
    void abre(int pesIsn)
    {
        // A test may open a second window; the earlier one is destroyed first so that lookups and
        // TearDown deal with a single window.
        delete janela.data();
        janela = new TfrmAssCadastro;
        // Takes the person's highest dossier key, or 0 when there is none: with dossier 5 stored
        // for person 7 this gives 5, and for person 9 it gives 0, which opens a new dossier.
        janela->PecIsn = scalar(QStringLiteral("SELECT COALESCE(MAX(PEC_ISN), 0) FROM TAB_PEC WHERE PES_ISN = %1").arg(pesIsn)).toInt();
        janela->PessoaDefinida = true;
        janela->PesIsnDefinida = pesIsn;
        // The key and the fixed person are set before the wizard starts, since the tests expect
        // the person's name on screen as soon as this method returns.
        janela->IniciaAssistente(1);
        janela->show();
    }

    template <typename T>
    T *filho(const char *nome) const
    {
        // The search goes down through nested widgets by object name and type, so a widget inside
        // a wizard page is found from the window itself.
        T *w = janela->findChild<T *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QPushButton *botao(const char *nome) const { return filho<QPushButton>(nome); }
    // Pages count from 0: general data, then bank and credit references, then assets.
    int pagina() const { return filho<QStackedWidget>("pgcAssistente")->currentIndex(); }

    // Types into an editor as the user does and leaves it.
    void digita(const char *nome, const QString &texto)
    {
        QLineEdit *e = filho<QLineEdit>(nome);
        e->setFocus();
        // Selecting everything makes the typed keys replace a stored value instead of being added
        // to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
        // Tab moves the focus away, so whatever the editor does when it is left happens before the
        // next step.
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Runs `acao` on the asset dialog once the next click opens it.
    void noDialogo(std::function<void(TfrmDadosDoPatrimonio *)> acao)
    {
        // The zero timer fires once an event loop runs, which is inside the modal dialog opened by
        // the next click. Call this before that click, because the click does not return until the
        // dialog closes. The action is captured by value since it runs after this method has
        // returned, and the window as context cancels the timer if it is destroyed first.
        QTimer::singleShot(0, janela, [this, acao] {
            auto *dados = janela->findChild<TfrmDadosDoPatrimonio *>();
            ASSERT_NE(dados, nullptr);
            acao(dados);
            // A dialog that refused its OK button would stay open and block the click forever, so
            // it is closed here.
            if (dados->isVisible())
                dados->reject();
        });
    }
    static void preenche(TfrmDadosDoPatrimonio *d, const Bem &b)
    {
        (b.imovel ? d->rbtImovel : d->rbtVeiculo)->setChecked(true);
        // The type is looked up by its key rather than by position, because the list begins with a
        // blank entry.
        if (b.imovel)
            d->cbxTipoImovel->setCurrentIndex(d->cbxTipoImovel->findData(b.tipoImovel));
        for (const auto &[nome, texto] : b.digitado) {
            auto *e = d->findChild<QLineEdit *>(QLatin1String(nome));
            // A failure here ends this helper alone; the caller still goes on to press OK.
            ASSERT_NE(e, nullptr) << nome;
            e->clear();
            e->setFocus();
            QTest::keyClicks(e, texto);
            // Focus is not moved away with Tab here, so the signal for a finished edit is sent by
            // hand after each text.
            Q_EMIT e->editingFinished();
        }
    }
    // Adds an asset through the dialog. Filling and confirming take place while the click below is
    // still blocked, so the window's list can be checked as soon as this returns.
    void novoBem(const Bem &b)
    {
        noDialogo([b](TfrmDadosDoPatrimonio *d) {
            EXPECT_EQ(d->lblOperacao->text(), QStringLiteral("Inclusão"));
            preenche(d, b);
            d->btnOK->click();
        });
        botao("btnNovoPatrimonio")->click();
    }

    // One line per asset in screen order, the title and the description joined by " | ".
    QStringList lista() const
    {
        QStringList linhas;
        auto *l = filho<QTreeWidget>("lvwPatrimonio");
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            linhas << l->topLevelItem(i)->text(0) + QStringLiteral(" | ") + l->topLevelItem(i)->text(1);
        return linhas;
    }
    // One line per TAB_PAT row in key order, whatever dossier it belongs to. A null column shows
    // as "-", which keeps it apart from an empty text. The comma is both separator and decimal
    // mark, so a property worth 150000.5 at "RUA B, 10" reads "RUA B, 10,150000,5".
    QStringList bensNoBanco()
    {
        QStringList linhas;
        Query q;
        q.sql(QStringLiteral("SELECT * FROM TAB_PAT ORDER BY PAT_ISN"));
        for (q.open(); !q.eof(); q.next()) {
            QStringList c;
            // Naming the columns fixes their order in the expected texts, independent of the order
            // in the table.
            for (const char *col : {"PAT_ISN", "PEC_ISN", "PAT_TIP", "TIM_ISN", "PAT_DES_VEI", "PAT_DES_MOD_VEI", "PAT_DES_PLA",
                                    "PAT_DAT_FAB", "PAT_VAL_VEI", "PAT_DES_NUM_CHASSI", "PAT_DES_END", "PAT_VAL_IMO",
                                    "PAT_COD_IMO", "PAT_NOM_CAR"})
            {
                const Field &f = q.field(QLatin1String(col));
                // Picks out PAT_VAL_VEI and PAT_VAL_IMO, which are read as currency and shown
                // without thousands separators: 25000, not 25.000,00.
                const bool dinheiro = QByteArray(col).contains("_VAL_");
                c << (f.isNull() ? QStringLiteral("-") : dinheiro ? currToStr(f.asCurrency()) : f.asString());
            }
            linhas << c.join(u',');
        }
        return linhas;
    }
    // Gives person 7 the approved dossier 5 with a vehicle and a property. Their keys 10 and 11
    // lie away from 1 and 2, so a rewrite of the assets shows in the keys.
    void doisBensGravados()
    {
        execAll({"INSERT INTO TAB_PEC (PEC_ISN, PES_ISN, PES_ISN_USU, TSC_ISN) VALUES (5, 7, 1, 1)",
                 "INSERT INTO TAB_PAT (PAT_ISN, PEC_ISN, PAT_TIP, PAT_DES_VEI, PAT_DES_MOD_VEI, PAT_DES_PLA, PAT_DAT_FAB, "
                 "PAT_VAL_VEI) VALUES (10, 5, 2, 'VW', 'GOL', 'ABC1234', 2010, 25000)",
                 "INSERT INTO TAB_PAT (PAT_ISN, PEC_ISN, PAT_TIP, TIM_ISN, PAT_DES_END, PAT_VAL_IMO) "
                 "VALUES (11, 5, 3, 1, 'RUA B, 10', 150000.5)"});
    }
    // Walks a stored dossier to its assets page.
    void vaiParaBens()
    {
        // Each click stores a page and moves one on, so the window must be on page 0 when this is
        // called.
        botao("btnGravar")->click();
        botao("btnGravar")->click();
        ASSERT_EQ(pagina(), 2);
    }

    // Becomes null by itself when the window is destroyed, so a later delete cannot hit a dead
    // window.
    QPointer<TfrmAssCadastro> janela;
};

TEST_F(TenantDossierDbTest, NewDossierIsRecordedPageByPageWithItsAssets)
{
    abre(7);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Inquilino/fiador - Análise Cadastral"));
    EXPECT_EQ(filho<QLineEdit>("edtNome")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(filho<QLineEdit>("edtCpfCnpj")->text(), QStringLiteral("28374651946"));
    EXPECT_FALSE(botao("btnInserirPessoa")->isEnabled());
    // The test never picks a status, so this default is what the first save must store, as TSC_ISN
    // 3.
    EXPECT_EQ(filho<QComboBox>("cbxStatus")->currentText(), QStringLiteral("EM ANALISE"));
    EXPECT_EQ(filho<QLabel>("lblPagina")->text(), QStringLiteral("Dados Gerais"));
    EXPECT_FALSE(botao("btnAnterior")->isEnabled());

    digita("edtEnderecoAnterior", QStringLiteral("rua das flores, 12"));
    // The date is typed as bare digits, day first: 01032019 has to be stored as 1 March 2019.
    digita("edtInicioMoradia", QStringLiteral("01032019"));
    digita("edtNomeLocador", QStringLiteral("jose"));
    botao("btnGravar")->click();
    // An empty recorder means no message box appeared. The text after << is evaluated on failure
    // alone, so last() is not called on an empty recorder.
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(pagina(), 1);
    EXPECT_EQ(filho<QLabel>("lblPagina")->text(), QStringLiteral("Referências Bancárias e Crédito"));
    EXPECT_EQ(scalar("SELECT PEC_ISN || ',' || PES_ISN || ',' || PES_ISN_USU || ',' || TSC_ISN || ',' || PEC_DES_END_ANT "
                     "|| ',' || PEC_NOM_LOC FROM TAB_PEC"),
              QStringLiteral("1,7,1,3,RUA DAS FLORES, 12,JOSE"));
    // The date is read through its typed field, because the text an engine makes of a date differs
    // from one to another.
    Query data;
    data.sql(QStringLiteral("SELECT PEC_DAT_INI_MOR FROM TAB_PEC"));
    data.open();
    EXPECT_EQ(data.field(QStringLiteral("PEC_DAT_INI_MOR")).asDateTime().date(), QDate(2019, 3, 1));

    digita("edtBancosConta", QStringLiteral("banco do brasil"));
    digita("edtSerasa", QStringLiteral("nada consta"));
    botao("btnGravar")->click();
    EXPECT_EQ(pagina(), 2);
    // The assets page is the last one, so there is no next page to save towards. Changing and
    // deleting stay off until the list holds an asset.
    EXPECT_FALSE(botao("btnGravar")->isEnabled());
    EXPECT_FALSE(botao("btnAlterarPatrimonio")->isEnabled());
    EXPECT_FALSE(botao("btnExcluirPatrimonio")->isEnabled());
    EXPECT_EQ(scalar("SELECT PEC_DES_BAN_COC || ',' || PEC_DES_SER FROM TAB_PEC WHERE PEC_ISN = 1"),
              QStringLiteral("BANCO DO BRASIL,NADA CONSTA"));
    // The second page updated the row that the first one inserted instead of adding another.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEC"), QStringLiteral("1"));

    novoBem({false, 0, {{"edtMarca", "vw"}, {"edtPlaca", "abc1234"}, {"edtModelo", "gol"}, {"edtAno", "2010"}, {"edtValorVeiculo", "25000"}, {"edtChassi", "9BW"}}});
    novoBem({true, 1, {{"edtEndereco", "rua b, 10"}, {"edtValorImovel", "150000"}, {"edtCodigoRegistro", "M-55"}, {"edtCartorio", "2 oficio"}}});
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("AUTOMÓVEL | Modelo: GOL Marca: VW Ano: 2010 Valor: 25.000,00"),
                                    QStringLiteral("IMÓVEL | CASA RUA B, 10 Valor: 150.000,00")}));
    EXPECT_TRUE(botao("btnAlterarPatrimonio")->isEnabled());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PAT"), QStringLiteral("0"));   // nothing until "Gravar e Sair"

    botao("btnGravarSair")->click();
    EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    // The columns of the other kind stay null: the vehicle, type 2, has no address, and the
    // property, type 3, has no plate.
    EXPECT_EQ(bensNoBanco(), (QStringList{QStringLiteral("1,1,2,-,VW,GOL,ABC1234,2010,25000,9BW,-,-,-,-"),
                                          QStringLiteral("2,1,3,1,-,-,-,-,-,-,RUA B, 10,150000,M-55,2 OFICIO")}));
}

TEST_F(TenantDossierDbTest, StoredDossierIsReadBackAndChangedAndItsAssetsRewritten)
{
    doisBensGravados();
    // The recording user is set to someone other than the current user, so that the save can be
    // seen to change it from 7 to 1.
    execAll({"UPDATE TAB_PEC SET PEC_DES_SPC = 'SEM REGISTROS', PES_ISN_USU = 7 WHERE PEC_ISN = 5"});
    abre(7);
    EXPECT_EQ(janela->PecIsn, 5);
    EXPECT_EQ(filho<QLineEdit>("edtNome")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(filho<QComboBox>("cbxStatus")->currentText(), QStringLiteral("APROVADO"));
    EXPECT_EQ(filho<QLineEdit>("edtSpc")->text(), QStringLiteral("SEM REGISTROS"));

    auto *status = filho<QComboBox>("cbxStatus");
    status->setCurrentIndex(status->findData(2));
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the test sends it to
    // act as the user.
    Q_EMIT status->activated(status->currentIndex());
    botao("btnGravar")->click();
    digita("edtSpc", QStringLiteral("um registro"));
    botao("btnGravar")->click();
    ASSERT_EQ(pagina(), 2);
    // Whoever stores the dossier becomes its recording user.
    EXPECT_EQ(scalar("SELECT TSC_ISN || ',' || PEC_DES_SPC || ',' || PES_ISN_USU FROM TAB_PEC WHERE PEC_ISN = 5"),
              QStringLiteral("2,UM REGISTRO,1"));
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("AUTOMÓVEL | Modelo: GOL Marca: VW Ano: 2010 Valor: 25.000,00"),
                                    QStringLiteral("IMÓVEL | CASA RUA B, 10 Valor: 150.000,50")}));

    // The vehicle's value changes.
    filho<QTreeWidget>("lvwPatrimonio")->setCurrentItem(filho<QTreeWidget>("lvwPatrimonio")->topLevelItem(0));
    noDialogo([](TfrmDadosDoPatrimonio *d) {
        EXPECT_EQ(d->lblOperacao->text(), QStringLiteral("Alteração"));
        EXPECT_TRUE(d->rbtVeiculo->isChecked());
        EXPECT_EQ(d->edtModelo->text(), QStringLiteral("GOL"));
        EXPECT_EQ(d->edtValorVeiculo->text(), QStringLiteral("25.000,00"));
        d->edtValorVeiculo->clear();
        // The letter, the dot and the comma are dropped, which leaves 22000; leaving the editor
        // then shows it as 22.000,00.
        QTest::keyClicks(d->edtValorVeiculo, QStringLiteral("2a2.0,00"));   // only digits go in
        Q_EMIT d->edtValorVeiculo->editingFinished();
        EXPECT_EQ(d->edtValorVeiculo->text(), QStringLiteral("22.000,00"));
        d->btnOK->click();
    });
    // The action queued above runs inside this click, so the list already has the new value on the
    // next line.
    botao("btnAlterarPatrimonio")->click();
    EXPECT_EQ(lista().value(0), QStringLiteral("AUTOMÓVEL | Modelo: GOL Marca: VW Ano: 2010 Valor: 22.000,00"));

    botao("btnGravarSair")->click();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    // Every asset of the dossier is written again, each under the next free key.
    EXPECT_EQ(bensNoBanco(), (QStringList{QStringLiteral("1,5,2,-,VW,GOL,ABC1234,2010,22000,,-,-,-,-"),
                                          QStringLiteral("2,5,3,1,-,-,-,-,-,-,RUA B, 10,150000,5,-,-")}));
}

TEST_F(TenantDossierDbTest, AssetSaveThatFailsHalfWayKeepsTheStoredAssets)
{
    doisBensGravados();
    // Here the database refuses a second vehicle with the same plate.
    exec(QStringLiteral("CREATE UNIQUE INDEX UX_TESTE_PAT_PLACA ON TAB_PAT (PAT_DES_PLA)"));
    // Drops the index even when an ASSERT leaves the test early; it would otherwise refuse
    // repeated plates in later tests.
    const auto restaura = qScopeGuard([this] { exec(QStringLiteral("DROP INDEX UX_TESTE_PAT_PLACA")); });
    const QStringList antes = bensNoBanco();

    abre(7);
    vaiParaBens();
    // The plate repeats that of the stored vehicle. The dialog accepts it and the list grows to
    // three, so the refusal comes from the index when the assets are written.
    novoBem({false, 0, {{"edtMarca", "fiat"}, {"edtPlaca", "abc1234"}, {"edtModelo", "uno"}, {"edtAno", "2001"}, {"edtValorVeiculo", "9000"}}});
    ASSERT_EQ(lista().size(), 3);
    botao("btnGravarSair")->click();

    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(janela->result(), QDialog::Accepted);
    // The rows still have keys 10 and 11, so the old assets were kept and not deleted and inserted
    // again.
    EXPECT_EQ(bensNoBanco(), antes);
    EXPECT_EQ(lista().size(), 3);                    // the user's list is still there

    // The routine itself: the delete that ran first is undone as well.
    TPatrimonio a, b;
    // Both vehicles share a plate that no stored row has, so the first can be inserted and the
    // second breaks the index. That puts the failure after the delete and one insert.
    a.Marca = b.Marca = QStringLiteral("X");
    a.Placa = b.Placa = QStringLiteral("ZZZ9999");
    EXPECT_ANY_THROW(fgGravaPatrimonios(5, {&a, &b}));
    // The exception must not leave a transaction open, or later statements would run inside it.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(bensNoBanco(), antes);
}

TEST_F(TenantDossierDbTest, AssetDialogAsksForEachObligatoryValueInOrder)
{
    struct Caso
    {
        Bem bem;
        // Text of the expected refusal, or null when the dialog must accept the asset.
        const char *mensagem;
    };
    // The second case shows the order: with the brand alone filled in, model, plate, year and
    // value are all missing, and the model is asked for. The other refused cases lack a single
    // value.
    const Caso casos[] = {
        {{false, 0, {{"edtPlaca", "P1"}, {"edtModelo", "M"}, {"edtAno", "2000"}, {"edtValorVeiculo", "10"}}}, "Informe a marca do veículo "},
        {{false, 0, {{"edtMarca", "VW"}}}, "Informe o modelo do veículo "},
        {{false, 0, {{"edtMarca", "VW"}, {"edtModelo", "GOL"}, {"edtAno", "2000"}, {"edtValorVeiculo", "10"}}}, "Informe a placa do veículo "},
        {{false, 0, {{"edtMarca", "VW"}, {"edtPlaca", "P1"}, {"edtModelo", "GOL"}, {"edtValorVeiculo", "10"}}}, "Informe o Ano de Fabricação do Veículo "},
        {{false, 0, {{"edtMarca", "VW"}, {"edtPlaca", "P1"}, {"edtModelo", "GOL"}, {"edtAno", "2000"}}}, "Informe o Valor do Veículo "},
        {{true, 0, {{"edtEndereco", "RUA A"}, {"edtValorImovel", "10"}}}, "Informe o tipo do Imóvel "},
        {{true, 1, {{"edtValorImovel", "10"}}}, "Informe o Endereço do Imóvel "},
        {{true, 1, {{"edtEndereco", "RUA A"}}}, "Informe o Valor do Imóvel "},
        {{true, 1, {{"edtEndereco", "RUA A"}, {"edtValorImovel", "10"}}}, nullptr},
        {{false, 0, {{"edtMarca", "VW"}, {"edtPlaca", "P1"}, {"edtModelo", "GOL"}, {"edtAno", "2000"}, {"edtValorVeiculo", "10"}}}, nullptr},
    };
    for (const Caso &c : casos) {
        // Clears the previous case's message, which would otherwise count as this one's.
        recorder->clear();
        // A new dialog for each case keeps typed values from passing to the next. It is shown
        // without blocking, so it can be filled directly and needs no queued action.
        TfrmDadosDoPatrimonio dados;
        dados.Abre(opInclusao);
        EXPECT_TRUE(dados.rbtVeiculo->isChecked());
        EXPECT_EQ(dados.cbxTipoImovel->itemText(0), QStringLiteral(" "));
        dados.show();
        preenche(&dados, c.bem);
        dados.btnOK->click();
        if (c.mensagem) {
            // This one is fatal because the lines below read the last message, which must exist.
            ASSERT_FALSE(recorder->empty()) << c.mensagem;
            EXPECT_EQ(recorder->last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(recorder->last().caption, QStringLiteral("Campo Obrigatório"));
            EXPECT_EQ(recorder->last().icon, ui::Icon::Error);
            EXPECT_NE(dados.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(recorder->empty()) << recorder->last().text.toStdString();
            EXPECT_EQ(dados.result(), QDialog::Accepted);
        }
    }
}

TEST_F(TenantDossierDbTest, AssetDescriptions)
{
    // The kind is not set, and the title expected below shows that a default asset counts as a
    // vehicle.
    TPatrimonio carro;
    carro.Marca = QStringLiteral("FIAT");
    carro.Ano = 1999;
    carro.ValorVeiculo = Currency::fromUnits(1234567);
    EXPECT_EQ(fgTituloPatrimonio(carro), QStringLiteral("AUTOMÓVEL"));
    // An empty model leaves out its label as well; once the model is set, it comes first.
    EXPECT_EQ(fgDescricaoPatrimonio(carro), QStringLiteral("Marca: FIAT Ano: 1999 Valor: 1.234.567,00"));
    carro.Modelo = QStringLiteral("UNO");
    EXPECT_EQ(fgDescricaoPatrimonio(carro), QStringLiteral("Modelo: UNO Marca: FIAT Ano: 1999 Valor: 1.234.567,00"));

    TPatrimonio casa;
    casa.Tipo = codes::tipo_patrimonio::Imovel;
    casa.TimIsn = 2;
    casa.Endereco = QStringLiteral("AV. C, 1");
    // The amount is given in cents here, so 9999 reads 99,99, while fromUnits above takes whole
    // units.
    casa.ValorImovel = Currency::fromCents(9999);
    EXPECT_EQ(fgTituloPatrimonio(casa), QStringLiteral("IMÓVEL"));
    // The type's name comes from its key: 2 is the APARTAMENTO row seeded in TAB_TIM.
    EXPECT_EQ(fgDescricaoPatrimonio(casa), QStringLiteral("APARTAMENTO AV. C, 1 Valor: 99,99"));
}

TEST_F(TenantDossierDbTest, InsertPersonOffersOnlyPeopleWithoutADossier)
{
    // ANTONIO now has a dossier. He matches the search for "AN" like ANA and ANDRE, so his absence
    // from the offer is due to the dossier alone.
    execAll({"INSERT INTO TAB_PEC (PEC_ISN, PES_ISN, PES_ISN_USU, TSC_ISN) VALUES (1, 8, 1, 3)"});
    janela = new TfrmAssCadastro;
    // No person is fixed beforehand here, which leaves the insert button enabled and the name
    // empty.
    janela->IniciaAssistente(0);
    janela->show();
    EXPECT_TRUE(botao("btnInserirPessoa")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>("edtNome")->text(), QString());

    QStringList oferecidos;
    // Queued before the click because the picker blocks it. Capturing the list by reference is
    // sound, since this method is still waiting in the click when the action runs.
    QTimer::singleShot(0, janela, [this, &oferecidos] {
        auto *picker = janela->findChild<TFR_LOCPES *>();
        ASSERT_NE(picker, nullptr);
        picker->ED_NOM->setText(QStringLiteral("AN"));
        picker->BT_ATU->click();
        for (int i = 0; i < picker->trvPessoas->topLevelItemCount(); ++i)
            oferecidos << picker->trvPessoas->topLevelItem(i)->text(0).section(u'/', 0, 0).trimmed();
        picker->trvPessoas->setCurrentItem(picker->trvPessoas->topLevelItem(0));
        // The selected person is sent first and the picker confirmed after that; the window then
        // has to show ANA.
        picker->BT_ENV->click();
        picker->BT_OK->click();
    });
    botao("btnInserirPessoa")->click();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("ANA"), QStringLiteral("ANDRE")}));
    EXPECT_EQ(filho<QLineEdit>("edtNome")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(janela->PessoaEscolhida(), 7);

    botao("btnGravar")->click();
    // The new dossier takes key 2, the next after the one seeded above.
    EXPECT_EQ(scalar("SELECT PES_ISN FROM TAB_PEC WHERE PEC_ISN = 2"), QStringLiteral("7"));
}

TEST_F(TenantDossierDbTest, NoPersonChosenIsRefusedAndLeavingKeepsWhatWasStored)
{
    janela = new TfrmAssCadastro;
    janela->IniciaAssistente(0);
    janela->show();
    botao("btnGravarSair")->click();                 // on page 1: stores the row, stays open
    ASSERT_FALSE(recorder->empty());
    EXPECT_EQ(recorder->last().text, QStringLiteral("Campo 'Nome' é obrigatório!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEC"), QStringLiteral("0"));
    EXPECT_TRUE(janela->isVisible());

    // Replaces the window that was refused with one fixed on ANDRE, who has no dossier yet.
    abre(9);
    digita("edtNomeLocador", QStringLiteral("maria"));
    botao("btnGravarSair")->click();
    EXPECT_TRUE(janela->isVisible());
    // After the first save the window holds the key of its new row.
    EXPECT_EQ(janela->PecIsn, 1);
    // This second text is typed but never saved, so the stored name must remain MARIA.
    digita("edtNomeLocador", QStringLiteral("outra"));
    botao("btnSairSemGravar")->click();
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_EQ(scalar("SELECT PES_ISN || ',' || PEC_NOM_LOC FROM TAB_PEC"), QStringLiteral("9,MARIA"));
}

TEST_F(TenantDossierDbTest, DeletingAnAssetAsksFirstAndBackKeepsThePages)
{
    doisBensGravados();
    abre(7);
    vaiParaBens();
    botao("btnAnterior")->click();
    EXPECT_EQ(pagina(), 1);
    EXPECT_TRUE(botao("btnGravar")->isEnabled());
    botao("btnAnterior")->click();
    EXPECT_EQ(pagina(), 0);
    EXPECT_FALSE(botao("btnAnterior")->isEnabled());
    // Two steps back led to page 0, which is where this helper has to start.
    vaiParaBens();

    // Answers are used in order: the first deletion is declined and both assets stay, the second
    // is confirmed and the vehicle goes.
    recorder->answers = {ui::Answer::No, ui::Answer::Yes};
    botao("btnExcluirPatrimonio")->click();
    EXPECT_EQ(recorder->last().text, QStringLiteral("Deseja excluir o registro de patrimônio selecionado ??"));
    EXPECT_EQ(recorder->last().caption, QStringLiteral("Atenção !!"));
    EXPECT_EQ(lista().size(), 2);
    botao("btnExcluirPatrimonio")->click();
    EXPECT_EQ(lista(), QStringList{QStringLiteral("IMÓVEL | CASA RUA B, 10 Valor: 150.000,50")});
    botao("btnExcluirPatrimonio")->click();   // default answer: No
    // Deletions reach the database with this save: the remaining property is rewritten as key 1
    // and the vehicle's row is gone.
    botao("btnGravarSair")->click();
    EXPECT_EQ(bensNoBanco(), QStringList{QStringLiteral("1,5,3,1,-,-,-,-,-,-,RUA B, 10,150000,5,-,-")});
}

} // namespace

namespace {

TEST_F(TenantDossierDbTest, ContractWindowsOpenThePersonsDossierOrANewOneForIt)
{
    doisBensGravados();
    struct Caso
    {
        int pessoa;
        const char *nome;
        int dossie;
    };
    for (const Caso c : {Caso{7, "ANA", 5}, Caso{8, "ANTONIO", 0}}) {
        QString nome;
        // Neither case expects -1, so a queued action that never ran cannot pass for a new
        // dossier, whose key is 0.
        int dossie = -1;
        bool novo = false;
        // The window is created inside the call below, so the action finds it as the active modal
        // widget. The locals may be captured by reference because that call blocks until the
        // window closes.
        QTimer::singleShot(0, [&] {
            auto *aberta = qobject_cast<TfrmAssCadastro *>(QApplication::activeModalWidget());
            ASSERT_NE(aberta, nullptr);
            nome = aberta->edtNome->text();
            dossie = aberta->PecIsn;
            novo = aberta->btnInserirPessoa->isEnabled();
            // Leaving without saving closes the window, which lets the blocked call return
            // Rejected.
            aberta->btnSairSemGravar->click();
        });
        EXPECT_EQ(fgAbreAnaliseCadastral(nullptr, c.pessoa), QDialog::Rejected);
        EXPECT_EQ(nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(dossie, c.dossie);
        EXPECT_FALSE(novo);                          // the person is fixed either way
    }
    // The one row is the dossier seeded for ANA; opening a new one for ANTONIO and leaving it
    // stores nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_PEC"), QStringLiteral("1"));
}

} // namespace
