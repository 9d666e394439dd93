#pragma once
// A house type with characteristics of every kind, two properties with their values, and
// the search result the property reports read. Characteristics by name: AREA UTIL (value,
// m2), GARAGEM (yes/no), LINHA DE ONIBUS (generic), PISCINA (yes/no), PISO (descriptive,
// five options), QUARTOS (quantity) with ARMARIO (yes/no) and JANELA (generic) below it.

#include "support/db_fixture.h"

#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "properties/properties_registration.h"

#include <QStringList>

class PropertyReportsDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gUsaCodigoEspecialImovel = false;
        execAll({"INSERT INTO TAB_TIM (TIM_ISN, TIM_DES, TIM_DES_ABR) VALUES (1, 'CASA', 'CS'), (2, 'LOJA', 'LJ')",
                 "INSERT INTO TAB_FIN (FIN_ISN, FIN_DES) VALUES (1, 'RESIDENCIAL')",
                 "INSERT INTO TAB_DSC (DSC_ISN, DSC_DES) VALUES (1, 'QUARTOS'), (2, 'ARMARIO'), (3, 'JANELA'), "
                 "(4, 'PISCINA'), (5, 'PISO'), (6, 'AREA UTIL'), (8, 'LINHA DE ONIBUS'), (10, 'GARAGEM')",
                 "INSERT INTO TAB_CAR (CAR_ISN, TIM_ISN, DSC_ISN, CAR_ISN_PAI, CAR_TIP, CAR_DES_UNI, CAR_DES_MAS, "
                 "CAR_TIP_CMD, CAR_TIP_NET) VALUES "
                 "(10, 1, 1, NULL, 2, NULL, NULL, 0, 1), (11, 1, 2, 10, 1, NULL, NULL, 1, 1), "
                 "(12, 1, 3, 10, 4, NULL, NULL, 0, 1), (20, 1, 4, NULL, 1, NULL, NULL, 1, 1), "
                 "(30, 1, 5, NULL, 3, NULL, NULL, 0, 1), (40, 1, 6, NULL, 5, 'm2', '#,##0', 0, 1), "
                 "(50, 1, 8, NULL, 4, NULL, NULL, 0, 1), (60, 1, 10, NULL, 1, NULL, NULL, 0, 1)",
                 "INSERT INTO TAB_DCA (DCA_ISN, CAR_ISN, DCA_DES) VALUES (1, 30, 'PORCELANATO'), (2, 30, 'MADEIRA'), "
                 "(3, 30, 'CERAMICA'), (4, 30, 'GRANITO'), (5, 30, 'CARPETE')",
                 "INSERT INTO TAB_IMO (IMO_ISN, TIM_ISN, FIN_ISN, CTA_ISN, IMO_STA, IMO_VAL_ARE, IMO_VAL_ALU, IMO_VAL_VEN, "
                 "IMO_DES_BAI, IMO_DES_LOG, IMO_NUM_END, IMO_OBS) VALUES "
                 "(42, 1, 1, 0, 5, 120, 1500, 300000, 'CENTRO', 'DAS FLORES', '10', 'Casa de esquina'), "
                 "(43, 1, 1, 0, 1, 80, 900, 0, 'BOA VISTA', 'DAS PALMEIRAS', '20', NULL)",
                 // 42: three bedrooms, a wardrobe in the first only, a double window in
                 // the first; no pool; wooden floor; 120 m2; garage; bus line 101.
                 "INSERT INTO TAB_IMC (IMC_ISN, IMO_ISN, CAR_ISN, DCA_ISN, IMC_TIP_CON, IMC_QTD, IMC_DES, IMC_VAL, "
                 "IMC_NUM_SEQ) VALUES "
                 "(1, 42, 10, NULL, NULL, 3, NULL, NULL, 0), (2, 42, 11, NULL, 1, NULL, NULL, NULL, 1), "
                 "(3, 42, 11, NULL, 0, NULL, NULL, NULL, 2), (4, 42, 12, NULL, NULL, NULL, 'DUPLA', NULL, 1), "
                 "(5, 42, 20, NULL, 0, NULL, NULL, NULL, 0), (6, 42, 30, 2, NULL, NULL, NULL, NULL, 0), "
                 "(7, 42, 40, NULL, NULL, NULL, NULL, 120, 0), (8, 42, 60, NULL, 1, NULL, NULL, NULL, 0), "
                 "(9, 42, 50, NULL, NULL, NULL, 'LINHA 101', NULL, 0)"});
        fgIniciaModuloImoveis();
    }
    void TearDown() override
    {
        QR_LOC.close();
        fgFinalizaModuloImoveis();
        EXPECT_EQ(fgQueriesEmUso(), 0);
        DbTest::TearDown();
    }
    // The search result over those properties.
    void abreResultado(const QString &filtro = QStringLiteral("1 = 1"))
    {
        QR_LOC.close();
        QR_LOC.sql(QStringLiteral("SELECT i.IMO_ISN, i.TIM_ISN, t.TIM_DES, f.FIN_DES, i.CTA_ISN, i.IMO_STA, i.IMO_VAL_ARE, "
                                  "i.IMO_VAL_ALU, i.IMO_DES_BAI, i.IMO_OBS, i.IMO_DES_LOG AS Endereco FROM TAB_IMO i "
                                  "JOIN TAB_TIM t ON t.TIM_ISN = i.TIM_ISN LEFT JOIN TAB_FIN f ON f.FIN_ISN = i.FIN_ISN "
                                  "WHERE ")
                   + filtro + QStringLiteral(" ORDER BY i.IMO_ISN"));
        QR_LOC.open();
    }
    static QStringList textos(const report::PageModel &m)
    {
        QStringList out;
        for (const report::Page &p : m.pages)
            out << p.texts();
        return out;
    }
    // The texts of the items on the same line (same top) as the first item with that text.
    static QStringList linhaDe(const report::PageModel &m, const QString &texto)
    {
        for (const report::Page &p : m.pages)
            if (const report::PageItem *i = p.find(texto)) {
                QStringList out;
                for (const report::PageItem &o : p.items)
                    if (qAbs(o.rect.top() - i->rect.top()) < 0.01 && o.kind == report::Element::Kind::Label)
                        out << o.text;
                return out;
            }
        return {};
    }

    DataSet QR_LOC;
};
