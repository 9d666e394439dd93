#pragma once
// A small search result for the property reports: properties in TAB_IMO, their nodes in a
// result tree (each owning its clImovel), the groups the search adds below a property the
// user opened, and the texts the laid-out pages show.

#include "support/db_fixture.h"

#include "core/nodes/node_classes.h"
#include "core/services/parameters.h"
#include "platform/report/report.h"
#include "properties/tree/result_tree.h"

#include <QTreeWidget>
#include <memory>

class ArvoreRelatorioDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gUsaCodigoEspecialImovel = false;
        fixClocks(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        exec(QStringLiteral("INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'CASA', 'CS')"));
    }
    void TearDown() override
    {
        arvore.clear();
        DbTest::TearDown();
    }

    // A property row and its node at the end of the tree; the node's object is returned.
    clImovel &imovel(int isn, const QString &rua, Currency aluguel = Currency(), Currency area = Currency(),
                     int contrato = 0)
    {
        rows().property(isn).street(rua).type(1).rent(aluguel).contract(contrato).set("IMO_NUM_END", "10")
            .set("IMO_DES_BAI", "CENTRO").set("IMO_VAL_ARE", area);
        auto objeto = std::make_unique<clImovel>();
        objeto->Isn = isn;
        objeto->TipoImovelAbreviado = QStringLiteral("CS");
        objeto->Logradouro = rua;
        objeto->Numero = QStringLiteral("10");
        objeto->Bairro = QStringLiteral("CENTRO");
        objeto->ValorAluguel = aluguel;
        objeto->Area = area;
        objeto->Contrato = contrato;
        clImovel &ref = *objeto;
        fgPenduraObjetoNo(new QTreeWidgetItem(&arvore), std::move(objeto));
        return ref;
    }
    // The groups the search adds below a property the user selects.
    void abreGrupos(int posicao)
    {
        QTreeWidgetItem *no = arvore.topLevelItem(posicao);
        for (const QString &g : {grupos_imovel::Proprietarios, grupos_imovel::Inquilinos, grupos_imovel::ContratoLocacao}) {
            auto *grupo = new QTreeWidgetItem(no, QStringList{g});
            new QTreeWidgetItem(grupo, QStringList{QStringLiteral("membro")});
        }
    }
    // A rent contract with a fixed rent for the property (made its current one by imovel()).
    void contratoFixo(int con, int imo, Currency valor)
    {
        rows().contract(con).name(QStringLiteral("CONTRATO %1").arg(con)).status(2).unit(imo, valor).set("CON_TIP_REJ", 0);
    }
    // Every text of the pages, in order.
    static QStringList textosPaginas(const report::PageModel &m)
    {
        QStringList out;
        for (const report::Page &p : m.pages)
            out << p.texts();
        return out;
    }
    // The detail texts of all pages.
    static QStringList textosDetalhe(const report::PageModel &m)
    {
        QStringList out;
        for (const report::Page &p : m.pages)
            for (const report::PageItem *i : p.itemsOf(report::BandType::Detail))
                out << i->text;
        return out;
    }
    // The text right after a caption in the page texts ("" when absent).
    static QString aposRotulo(const report::PageModel &m, const QString &rotulo)
    {
        const QStringList t = textosPaginas(m);
        const qsizetype i = t.indexOf(rotulo);
        return i >= 0 && i + 1 < t.size() ? t.at(i + 1) : QString();
    }

    QTreeWidget arvore;
};
