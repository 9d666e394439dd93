// "Confirmação de Lançamentos": its caption, header, columns and buttons, the texts the
// caller fills, and the launch confirmed or cancelled with nothing locked while the user
// decides.

#include "support/account_fixture.h"

#include "core/accounts/entries_view.h"
#include "core/accounts/entry_recorder.h"
#include "core/services/data_module.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

QStringList rotulos(const QWidget &w)
{
    QStringList l;
    for (const QLabel *r : w.findChildren<QLabel *>())
        l << r->text();
    return l;
}

} // namespace

TEST(EntriesViewTest, CaptionSizeHeaderColumnsAndButtons)
{
    TFrmVisualizacaoLancamentos dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Confirmação de Lançamentos"));
    EXPECT_EQ(dlg.size(), QSize(581, 310));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());

    EXPECT_EQ(rotulos(*dlg.findChild<QWidget *>(QStringLiteral("grbDadosLancamento"))),
              (QStringList{QStringLiteral("Natureza do Lançamento :"), QStringLiteral("Vencimento Inicial :"),
                           QStringLiteral("Valor da Parcela :        R$"), QStringLiteral("Quantidade de Parcelas :"),
                           QStringLiteral("Destino :"), QStringLiteral("Imóvel :")}));
    for (const char *nome : {"edNatureza", "edVencimentoinicial", "EdValorParcela", "edQuantidade", "EdDestino"}) {
        auto *e = dlg.findChild<QLineEdit *>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_TRUE(e->isReadOnly()) << nome;
    }
    auto *imovel = dlg.findChild<QComboBox *>(QStringLiteral("cbbImovel"));
    ASSERT_NE(imovel, nullptr);
    EXPECT_FALSE(imovel->isEditable());

    auto *cabecalho = dlg.findChild<QHeaderView *>(QStringLiteral("hdrOrcamento"));
    ASSERT_NE(cabecalho, nullptr);
    ASSERT_EQ(cabecalho->count(), 2);
    EXPECT_EQ(cabecalho->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Contas"));
    EXPECT_EQ(cabecalho->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lançamentos ao Proprietário"));

    auto *lista = dlg.findChild<QTreeWidget *>(QStringLiteral("LsvLancamentos"));
    ASSERT_NE(lista, nullptr);
    const QStringList titulos{QStringLiteral("P/R"),    QStringLiteral("Venc. :"), QStringLiteral("Titular"),
                              QStringLiteral("Valor"),  QStringLiteral("D/C"),     QStringLiteral("Titular"),
                              QStringLiteral("Valor")};
    const int larguras[] = {35, -1, 160, 53, 35, 180, 60};
    ASSERT_EQ(lista->columnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lista->headerItem()->text(i), titulos[i]);
        if (larguras[i] > 0) {
            EXPECT_EQ(lista->columnWidth(i), larguras[i]) << i;
        }
    }
    // A date is shown whole.
    EXPECT_GT(lista->columnWidth(1), lista->fontMetrics().horizontalAdvance(QStringLiteral("10/05/2024")));
    // "Contas" spans the account's columns (300 pixels with a date column of 52), the
    // other section the owner entry's 275.
    EXPECT_EQ(cabecalho->sectionSize(0), 300 - 52 + lista->columnWidth(1));
    EXPECT_EQ(cabecalho->sectionSize(1), 275);
    EXPECT_EQ(lista->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(lista->rootIsDecorated());

    auto *confirmar = dlg.findChild<QPushButton *>(QStringLiteral("btConfirmar"));
    auto *cancelar = dlg.findChild<QPushButton *>(QStringLiteral("btCancelar"));
    ASSERT_NE(confirmar, nullptr);
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(confirmar->text(), QStringLiteral("Con&firmar"));
    EXPECT_EQ(cancelar->text(), QStringLiteral("&Cancelar"));
    QTimer::singleShot(0, confirmar, &QPushButton::click);
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    QTimer::singleShot(0, cancelar, &QPushButton::click);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

TEST(EntriesViewTest, ShowingCopiesTheCallersTextsAndProperties)
{
    struct Caso
    {
        QStringList imoveis;
        int selecionado;
    };
    for (const Caso &c : {Caso{{}, -1}, Caso{{QStringLiteral("RUA DAS FLORES 12"), QStringLiteral("RUA DO IPÊ 3")}, 0}}) {
        TFrmVisualizacaoLancamentos dlg;
        dlg.Natureza = QStringLiteral("Débito");
        dlg.TipoLancamento = QStringLiteral("MANUTENÇÃO");
        dlg.Destino = QStringLiteral("Inquilino");
        dlg.VencimentoInicial = QStringLiteral("01/05/2024");
        dlg.ValorParcela = QStringLiteral("100,00");
        dlg.Quantidade = QStringLiteral("3");
        dlg.Imoveis = c.imoveis;
        dlg.show();
        EXPECT_EQ(dlg.edNatureza->text(), QStringLiteral("Débito"));
        EXPECT_EQ(dlg.EdDestino->text(), QStringLiteral("Inquilino"));
        EXPECT_EQ(dlg.edVencimentoinicial->text(), QStringLiteral("01/05/2024"));
        EXPECT_EQ(dlg.EdValorParcela->text(), QStringLiteral("100,00"));
        EXPECT_EQ(dlg.edQuantidade->text(), QStringLiteral("3"));
        EXPECT_EQ(dlg.cbbImovel->count(), c.imoveis.size());
        EXPECT_EQ(dlg.cbbImovel->currentIndex(), c.selecionado);
        // Shown again, the properties are not added twice.
        dlg.hide();
        dlg.show();
        EXPECT_EQ(dlg.cbbImovel->count(), c.imoveis.size());
    }
}

class EntriesViewDbTest : public AccountEngineDbTest
{
protected:
    void SetUp() override
    {
        AccountEngineDbTest::SetUp();
        rows().person(41).name(QStringLiteral("ANA PROPRIETÁRIA"));
        exec(QStringLiteral("UPDATE TAB_IMO SET CON_ISN = 20 WHERE IMO_ISN = 100"));
        exec(QStringLiteral("INSERT INTO TAB_CLC (CLC_ISN, CON_ISN, PES_ISN, CLC_TIP_TIT) VALUES (1, 20, 7, 1)"));
        exec(QStringLiteral("INSERT INTO TAB_PCT (PCT_ISN, CTA_ISN, PES_ISN, PCT_PCT) VALUES (1, 9, 41, 100)"));
        rows().account(905).receivable().entryType(2).contract(20).property(100).person(7).due(dia(10, 5, 2024))
            .value(reais("1000"));
    }

    // What a launching screen does: preview into the view, show it, and write only when
    // the user confirmed. Answers the dialog's result; `aberta` tells whether a
    // transaction was open while the user was deciding.
    int lanca(int parcelas, bool confirma, bool &aberta)
    {
        TFrmVisualizacaoLancamentos dlg;
        dlg.Natureza = QStringLiteral("Débito");
        QDate primeiro;
        const auto recorder = [&](QTreeWidget *lista) {
            return fgLancaConta(1, 32, 0, 1, lista, primeiro, 1, false, 3, 0, origem_lancamento::Imovel, false, 0, false,
                                false, true, QStringLiteral("CONSERTO"), reais("100"), 1, parcelas, QStringLiteral("T"),
                                100, 100, modo_lancamento::Imovel, dia(1, 5, 2024), QDate());
        };
        EXPECT_TRUE(recorder(dlg.LsvLancamentos));
        QTimer::singleShot(0, &dlg, [&] {
            aberta = DM_GER->DB.inTransaction();
            (confirma ? dlg.btConfirmar : dlg.btCancelar)->click();
        });
        const int resultado = dlg.exec();
        if (resultado == QDialog::Accepted) {
            EXPECT_TRUE(recorder(nullptr));
        }
        return resultado;
    }

    int contas() const
    {
        Query q;
        q.sql(QStringLiteral("SELECT COUNT(*) FROM TAB_CCO WHERE TPL_ISN = 32"));
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_F(EntriesViewDbTest, TheUserDecidesWithNothingLockedAndOnlyAConfirmationWrites)
{
    bool aberta = true;
    EXPECT_EQ(lanca(1, false, aberta), QDialog::Rejected);
    EXPECT_FALSE(aberta);
    EXPECT_EQ(contas(), 0);

    aberta = true;
    EXPECT_EQ(lanca(1, true, aberta), QDialog::Accepted);
    EXPECT_FALSE(aberta);
    EXPECT_EQ(contas(), 1);

    // A launch of no instalments lists nothing, and confirming it writes nothing.
    TFrmVisualizacaoLancamentos vazio;
    QDate primeiro;
    ASSERT_TRUE(fgLancaConta(1, 32, 0, 1, vazio.LsvLancamentos, primeiro, 1, false, 3, 0, origem_lancamento::Imovel,
                             false, 0, false, false, true, QStringLiteral("CONSERTO"), reais("100"), 1, 0,
                             QStringLiteral("T"), 100, 100, modo_lancamento::Imovel, dia(1, 5, 2024), QDate()));
    EXPECT_EQ(vazio.LsvLancamentos->topLevelItemCount(), 0);
    EXPECT_EQ(lanca(0, true, aberta), QDialog::Accepted);
    EXPECT_EQ(contas(), 1);
}
