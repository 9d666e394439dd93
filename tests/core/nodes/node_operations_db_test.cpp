// The property node's reservation test: reservations in force until a moment, cancelled
// ones, other properties, and the node's flag at the current time.

#include "support/lookup_db_test.h"

#include "core/nodes/node_operations.h"

#include <memory>

class NodeOperationsDbTest : public LookupDbTest
{
protected:
    void reservation(int res, int imo, const QDateTime &validade, int status = 1)
    {
        rows().row("TAB_RES").set("RES_ISN", res).set("RES_DAT_REG", validade.addDays(-10)).set("RES_DAT_VAL", validade)
            .set("RES_STA", status).set("RES_TIP", 1);
        rows().row("TAB_IMR").set("RES_ISN", res).set("IMO_ISN", imo);
    }
};

TEST_F(NodeOperationsDbTest, AReservationCountsUpToItsValidityDateAndTime)
{
    const QDate dia(2026, 3, 10);
    rows().property(1);
    reservation(1, 1, QDateTime(dia, QTime(18, 0)));
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(17, 59))));
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(18, 0))));
    EXPECT_FALSE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(18, 1))));
    EXPECT_FALSE(fgHaReservaValidaImovel(2, QDateTime(dia, QTime(17, 59))));   // another property

    // A cancelled reservation never counts; one of several properties counts for each.
    rows().property(2);
    rows().property(3);
    reservation(2, 2, QDateTime(dia.addDays(30), QTime(12, 0)), 0);
    reservation(3, 3, QDateTime(dia.addDays(30), QTime(12, 0)));
    rows().row("TAB_IMR").set("RES_ISN", 3).set("IMO_ISN", 1);
    EXPECT_FALSE(fgHaReservaValidaImovel(2, QDateTime(dia, QTime(9, 0))));
    EXPECT_TRUE(fgHaReservaValidaImovel(3, QDateTime(dia, QTime(9, 0))));
    EXPECT_TRUE(fgHaReservaValidaImovel(1, QDateTime(dia, QTime(19, 0))));
}

TEST_F(NodeOperationsDbTest, ThePropertyNodeIsReservedWhileAReservationIsInForceNow)
{
    const QDateTime agora = QDateTime(fgPegaDataServidor(), fgHoraLocal());
    rows().property(1);
    rows().property(2);
    reservation(1, 1, agora.addDays(2));
    reservation(2, 2, agora.addDays(-2));

    // Node objects are used through the base, as the trees hold them.
    const std::unique_ptr<clPai> reservado = std::make_unique<clImovel>();
    auto *imovel = static_cast<clImovel *>(reservado.get());
    imovel->Isn = 1;
    EXPECT_FALSE(imovel->Reservado);   // a new node starts with every field empty
    imovel->VerificaReserva();
    EXPECT_TRUE(imovel->Reservado);

    clImovel vencido;
    vencido.Isn = 2;
    vencido.Reservado = true;
    vencido.VerificaReserva();
    EXPECT_FALSE(vencido.Reservado);

    closeDatabase();
    EXPECT_THROW(vencido.VerificaReserva(), DbError);
}
