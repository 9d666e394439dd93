/*
 * Produces the merge records for the properties in a tree, addressed to tenant, owner or
 * guarantor. The chosen kind selects both the field names and the recipient query, and the two
 * must agree by position: 5 recipient values, 7 property values and 9 dates, 21 in all. Gerar
 * checks the tree and starts the base window's Word run, which calls back CarregaDadosImoveis;
 * that walks the nodes and collects each property's records from fgRegistrosMalaDiretaImovel.
 */
#include "core/merges/property_mail_merge.h"

#include "core/contracts/contract_dates.h"
#include "core/lookups/lookups_addresses.h"
#include "core/nodes/node_classes.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/address_lines.h"
#include "platform/files/path_map.h"
#include "platform/format/edit_mask.h"
#include "platform/ui/messages.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/wait_cursor.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// Up while a press of "&Cancelar" waits for a run to ask; it outlives the window.
bool gCancelado = false;

// Starting content of the record's first twelve values, so one that is never filled holds a blank,
// not an empty text.
const QString kBranco = QStringLiteral(" ");

QString texto(const Query &q, const char *coluna)
{
    return q.field(QLatin1String(coluna)).asString();
}

// An invalid date and anything up to 30/12/1899, the zero day of OLE dates, count as no date and
// give an empty text; 31/12/1899 would be printed.
QString data(const QDateTime &d)
{
    return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The recipient part of each kind's statement: the join from the property to the person.
QString ligacaoDestinatario(DestinatarioMala tipo)
{
    // The rest of the statement relies on the aliases CLC, FIA, PCT and PES set here. Only the
    // tenant's join has :pSim, so only that kind binds it. LEFT JOIN keeps the property's row when
    // no guarantor or owner is linked.
    switch (tipo) {
    case DestinatarioMala::Inquilino:
        return QStringLiteral("LEFT JOIN TAB_CLC CLC ON CLC.CON_ISN = IMO.CON_ISN AND CLC.CLC_TIP_TIT = :pSim "
                              "LEFT JOIN TAB_PES PES ON PES.PES_ISN = CLC.PES_ISN ");
    case DestinatarioMala::Fiador:
        return QStringLiteral("LEFT JOIN TAB_FIA FIA ON FIA.CON_ISN = IMO.CON_ISN "
                              "LEFT JOIN TAB_PES PES ON PES.PES_ISN = FIA.PES_ISN ");
    case DestinatarioMala::Proprietario:
        return QStringLiteral("LEFT JOIN TAB_PCT PCT ON PCT.CTA_ISN = IMO.CTA_ISN "
                              "LEFT JOIN TAB_PES PES ON PES.PES_ISN = PCT.PES_ISN ");
    }
    return {};
}

} // namespace

// The order here is the order of the values in each record; a field added or moved needs the same
// change in fgRegistrosMalaDiretaImovel. Only the first five names depend on the kind.
QStringList fgCamposMalaDiretaImoveis(DestinatarioMala tipo)
{
    QStringList campos;
    switch (tipo) {
    case DestinatarioMala::Inquilino:
        campos << QStringLiteral("NOMECLIENTE") << QStringLiteral("ENDERECOCLIENTE") << QStringLiteral("BAIRROCLIENTE")
               << QStringLiteral("CIDADECLIENTE") << QStringLiteral("CEPCLIENTE");
        break;
    case DestinatarioMala::Fiador:
        campos << QStringLiteral("NOMEFIADOR") << QStringLiteral("ENDERECOFIADOR") << QStringLiteral("BAIRROFIADOR")
               << QStringLiteral("CIDADEFIADOR") << QStringLiteral("CEPFIADOR");
        break;
    case DestinatarioMala::Proprietario:
        campos << QStringLiteral("NOMEPROP") << QStringLiteral("ENDERECOPROP") << QStringLiteral("BAIRROPROP")
               << QStringLiteral("CIDADEPROP") << QStringLiteral("CEPPROP");
        break;
    }
    campos << QStringLiteral("TIPOIMOVEL") << QStringLiteral("ENDERECOIMOVEL") << QStringLiteral("BAIRROIMOVEL")
           << QStringLiteral("CIDADEIMOVEL") << QStringLiteral("CEPIMOVEL") << QStringLiteral("CTRLOCACAO")
           << QStringLiteral("CTRADMINISTRACAO") << QStringLiteral("DATAINICCONTRATOADM")
           << QStringLiteral("DATAINICCONTRATOLOC") << QStringLiteral("DATAINCCONTRATOVEN")
           << QStringLiteral("DATAULTVISTORIA") << QStringLiteral("DATADEVOLUCAO") << QStringLiteral("DATARETIRADA")
           << QStringLiteral("DATAQUITACAO") << QStringLiteral("DATAULTRENEG") << QStringLiteral("DATAULTRENOV");
    return campos;
}

QVector<QStringList> fgRegistrosMalaDiretaImovel(const clImovel &imovel, DestinatarioMala tipo)
{
    // Values 1-12: the recipient, then the property.
    QStringList base(12, kBranco);
    // Positions 5 to 11 belong to the property and are shared by all its records; 0 to 4 are left
    // for the recipient.
    base[5] = imovel.TipoImovel;
    base[6] = fgPegaEnderecoImovel(imovel.Isn, true);
    base[7] = imovel.Bairro;

    PoolQuery q;
    // A street may have several postal codes, which repeats the property's row. Only the first is
    // read, so the ORDER BY makes it the one with the lowest CEP_ISN.
    q->sql(QStringLiteral("SELECT LOC.LOC_NOM, EST.EST_SIG, CEP.CEP_NUM, CON.CON_NOM, CTA.CTA_DES "
                          "FROM TAB_IMO IMO "
                          "LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = IMO.LOC_ISN "
                          "LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN "
                          "LEFT JOIN TAB_CEP CEP ON CEP.LOG_ISN = IMO.LOG_ISN "
                          "LEFT JOIN TAB_CON CON ON CON.CON_ISN = IMO.CON_ISN "
                          "LEFT JOIN TAB_CTA CTA ON CTA.CTA_ISN = IMO.CTA_ISN "
                          "WHERE IMO.IMO_ISN = :pImoIsn ORDER BY CEP.CEP_ISN"));
    q->param(QStringLiteral("pImoIsn")) = imovel.Isn;
    q->open();
    if (!q->eof()) {
        base[8] = texto(*q, "LOC_NOM") + u'-' + texto(*q, "EST_SIG");
        const QString cep = texto(*q, "CEP_NUM");
        // Padding restores leading zeros before the mask is applied: "1234567" becomes "01234567"
        // and then "01234-567". An empty code is passed through so that it does not turn into
        // eight zeros.
        base[9] = cep.isEmpty() ? cep : formatMaskText(QStringLiteral("99999-999;0;_"), cep.rightJustified(8, u'0'));
        base[10] = texto(*q, "CON_NOM");
        base[11] = texto(*q, "CTA_DES");
    }
    // Closed because the same query object takes the recipient statement below.
    q->close();

    // Nine dates in the order of the last nine field names. They are worked out once and appended
    // to every record of this property.
    const QStringList datas{data(fgPegaDataContratoAdmImovel(imovel.Isn)),
                            data(fgPegaDataContratoLocacaoImovel(imovel.Isn)),
                            data(fgPegaDataContratoVendaImovel(imovel.Isn)),
                            data(fgPegaDataUltimaVisitaImovel(imovel.Isn)),
                            data(fgPegaDataDevolucaoImovel(imovel.Isn)),
                            data(fgPegaDataFimAdministracaoImovel(imovel.Isn)),
                            data(fgPegaDataVendaImovel(imovel.Isn)),
                            data(fgPegaDataRenegociacaoImovel(imovel.Isn)),
                            data(fgPegaDataRenovacaoImovel(imovel.Isn))};

    const bool inquilino = tipo == DestinatarioMala::Inquilino;
    // The postal code comes from the street's table for a tenant and from the person's own column
    // otherwise; the alias CEP lets both be read under one name.
    QString sql = QStringLiteral("SELECT PES.PES_NOM, LOG.LOG_DES_TIP, PES.PES_DES_LOG, PES.PES_NUM_END, "
                                 "PES.PES_DES_COM, PES.PES_DES_BAI, LOC.LOC_NOM, ")
                  + (inquilino ? QStringLiteral("CEP.CEP_NUM AS CEP ") : QStringLiteral("PES.PES_NUM_CEP AS CEP "))
                  + QStringLiteral("FROM TAB_IMO IMO ") + ligacaoDestinatario(tipo)
                  + QStringLiteral("LEFT JOIN TAB_LOG LOG ON LOG.LOG_ISN = PES.PES_COD_LOG "
                                   "LEFT JOIN TAB_LOC LOC ON LOC.LOC_ISN = PES.PES_COD_LOC "
                                   "LEFT JOIN TAB_EST EST ON EST.EST_ISN = LOC.EST_ISN ");
    // The tenant's filter removes rows without a person, so a property with no tenant yields no
    // row at all. The sort puts the lowest CLC_ISN first, then the lowest CEP_ISN, and only that
    // row is used.
    if (inquilino)
        sql += QStringLiteral("LEFT JOIN TAB_CEP CEP ON CEP.LOG_ISN = PES.PES_COD_LOG "
                              "WHERE IMO.IMO_ISN = :pImoIsn AND CLC.PES_ISN IS NOT NULL "
                              "ORDER BY CLC.CLC_ISN, CEP.CEP_ISN");
    else
        sql += QStringLiteral("WHERE IMO.IMO_ISN = :pImoIsn ORDER BY ")
               + (tipo == DestinatarioMala::Fiador ? QStringLiteral("FIA.FIA_ISN") : QStringLiteral("PCT.PCT_ISN"));
    q->sql(sql);
    q->param(QStringLiteral("pImoIsn")) = imovel.Isn;
    if (inquilino)
        q->param(QStringLiteral("pSim")) = 1;
    q->open();

    QVector<QStringList> registros;
    // Takes its list by value, so adding the dates leaves the shared base at twelve values.
    auto acrescenta = [&](QStringList valores) {
        registros << (valores << datas);
    };
    // Reads the query's current row, so it may be called only while the query is not at its end.
    // Works on a copy of base, which keeps one recipient's data out of the next record.
    auto destinatario = [&] {
        QStringList v = base;
        v[0] = texto(*q, "PES_NOM");
        v[1] = fgFormataEnderecoTipoImovel(QString(), texto(*q, "LOG_DES_TIP"), texto(*q, "PES_DES_LOG"),
                                           texto(*q, "PES_DES_BAI"), texto(*q, "PES_DES_COM"),
                                           texto(*q, "PES_NUM_END"));
        v[2] = texto(*q, "PES_DES_BAI");
        v[3] = texto(*q, "LOC_NOM");
        v[4] = texto(*q, "CEP");
        return v;
    };
    if (inquilino) {
        // One record for the main holder, blank when the property has none.
        acrescenta(q->eof() ? base : destinatario());
    } else {
        // One record a row: three linked owners make three records with the same property values
        // and dates. With none linked, the outer join still gives one row, and so one record.
        for (; !q->eof(); q->next())
            acrescenta(destinatario());
    }
    return registros;
}

// The cancel flag is shared by all windows of this class. Abre(false) is repeated after the
// choices are added, because the base constructor measured the window without them.
TfrmParametrosMalaDireta::TfrmParametrosMalaDireta(QWidget *owner)
    : JanelaMalaDireta(owner, gCancelado, AlturaFechada, AlturaAberta)
{
    setObjectName(QStringLiteral("frmParametrosMalaDireta"));
    setWindowTitle(QStringLiteral("Parâmetros de geração de mala direta"));
    rdgDestinatario = new RadioGroup(QStringLiteral("Destinatário da Mala Direta:"), this);
    rdgDestinatario->setObjectName(QStringLiteral("rdgDestinatario"));
    rdgDestinatario->setItems({QStringLiteral("Inquilino"), QStringLiteral("Proprietário"), QStringLiteral("Fiador")});
    rdgDestinatario->setItemIndex(0);
    addTop(rdgDestinatario);
    Abre(false);

    PoolQuery q;
    q->sql(QStringLiteral("Select PRM.PRM_DES_DIR_MOD from TAB_PRM PRM"));
    q->open();
    // No parameter row is treated like an empty folder setting. A folder that cannot be resolved
    // is logged and shown, but the window still opens.
    const files::LocalPath modelos =
        files::localFolder(QStringLiteral("PRM_DES_DIR_MOD"), q->eof() ? QString() : texto(*q, "PRM_DES_DIR_MOD"));
    if (!modelos.ok()) {
        fgGravaLog(fgCarimbo() + u' ' + modelos.error);
        ui::showMessage(modelos.error, QStringLiteral("Atenção"), ui::Icon::Error);
    }
    // Gives the save prompt its starting path. Until the user picks a file, Destino() returns this
    // path too, or "" if it is empty.
    DefineDestino(modelos.path);
}

// The numbers follow the order of the setItems call, which is not the order of the field-name
// cases above; reordering the options means changing them here. Index 0, or no selection, means
// the tenant.
DestinatarioMala TfrmParametrosMalaDireta::Destinatario() const
{
    switch (rdgDestinatario->itemIndex()) {
    case 1:
        return DestinatarioMala::Proprietario;
    case 2:
        return DestinatarioMala::Fiador;
    default:
        return DestinatarioMala::Inquilino;
    }
}

// A tree that is not set or has no nodes ends the run quietly, and the code below relies on that
// check. The wait cursor lasts until this method is left, by an exception too.
void TfrmParametrosMalaDireta::Gerar()
{
    if (!trvImoveis || trvImoveis->topLevelItemCount() == 0)
        return;
    CursorEspera cursor;
    GeraMalaDiretaWord();
}

// A node without a property object adds no record but still advances the counter: 10 nodes with 2
// such nodes end at "000010" with records from 8. After a cancel the list may be part filled; the
// false result makes the caller drop it.
bool TfrmParametrosMalaDireta::CarregaDadosImoveis(DestinatarioMala tipo, QVector<QStringList> &registros)
{
    IniciaContagem(trvImoveis->topLevelItemCount());
    return PercorreNos(trvImoveis, [&](const QTreeWidgetItem *no) {
        if (const auto *imovel = dynamic_cast<const clImovel *>(ObjetoNo ? ObjetoNo(no) : nullptr))
            registros << fgRegistrosMalaDiretaImovel(*imovel, tipo);
    });
}

void TfrmParametrosMalaDireta::GeraMalaDiretaWord()
{
    // Read once, before loading: events are handled during the run, so the selection could change,
    // and field names and records must be of the same kind.
    const DestinatarioMala tipo = Destinatario();
    ExecutaMalaDiretaWord(fgCamposMalaDiretaImoveis(tipo),
                          [&](QVector<QStringList> &registros) { return CarregaDadosImoveis(tipo, registros); });
}

void TfrmParametrosMalaDireta::keyPressEvent(QKeyEvent *event)
{
    // Enter on either part of the keyboard moves to the next control and is not passed on to
    // QDialog. Other keys, Escape among them, keep their usual dialog behaviour.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    JanelaMalaDireta::keyPressEvent(event);
}
