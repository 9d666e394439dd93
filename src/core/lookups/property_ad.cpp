/*
 * Turns a property's characteristic rows into text, either as the last line of an e-mail ad or as
 * one sentence. Both take the same path: percorreItens runs the ordered query, itemDaLinha words
 * each row, and a callback joins the items with its own separators. Errors pass through these
 * helpers and are caught and logged only in montaFrase and fgMontaAnuncioImovel. Both build their
 * result in a local and hand it over at the end, so a caller does not receive half a text.
 */
#include "core/lookups/property_ad.h"

#include "core/lookups/lookup_frame.h"
#include "core/lookups/lookups_addresses.h"
#include "core/lookups/lookups_properties.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/text/text_helpers.h"
#include "platform/format/number_format.h"

#include <exception>
#include <functional>

namespace {

// The property's characteristics of its own type, with the descriptive (and chosen value)
// that names each and the kind and name of its parent, parents' children after the
// top-level ones. The filter on the internet mark is appended by the caller.
const QString kSqlCaracteristicas = QStringLiteral(
    "SELECT CAR.CAR_TIP, CAR.CAR_ISN_PAI, CAR.CAR_DES_UNI, DSC.DSC_DES, DCA.DCA_DES, "
    "IMC.IMC_TIP_CON, IMC.IMC_QTD, IMC.IMC_VAL, IMC.IMC_DES, IMC.IMC_NUM_SEQ, "
    "PAI.CAR_TIP AS PAI_TIP, DSCPAI.DSC_DES AS PAI_DES "
    "FROM TAB_IMC IMC "
    "LEFT JOIN TAB_CAR CAR ON (CAR.CAR_ISN = IMC.CAR_ISN) "
    "LEFT JOIN TAB_DSC DSC ON (DSC.DSC_ISN = CAR.DSC_ISN) "
    "LEFT JOIN TAB_DCA DCA ON (DCA.CAR_ISN = CAR.CAR_ISN AND DCA.DCA_ISN = IMC.DCA_ISN) "
    "LEFT JOIN TAB_CAR PAI ON (PAI.CAR_ISN = CAR.CAR_ISN_PAI) "
    "LEFT JOIN TAB_DSC DSCPAI ON (DSCPAI.DSC_ISN = PAI.DSC_ISN) "
    "WHERE IMC.IMO_ISN = :pImoIsn AND CAR.TIM_ISN = :pTimIsn ");
// Pasted between the WHERE conditions and the ORDER BY, so it needs its leading AND and its
// trailing space; left out, the statement is still complete.
const QString kSqlPublicadas = QStringLiteral("AND CAR.CAR_TIP_NET = 1 ");
// Without a parent first, as the agency's server sorts an empty key.
const QString kSqlOrdem = QStringLiteral("ORDER BY COALESCE(CAR.CAR_ISN_PAI, 0), CAR.CAR_ISN, IMC.IMC_NUM_SEQ");

enum class Filtro { Publicadas, Todas };

// One characteristic as text: its item followed by its parent, or empty when it adds
// nothing (a yes/no not present, a quantity below 1).
struct Item
{
    QString texto;
    // Only montaFrase uses this, to choose the separator before the item; the ad joins all its
    // items alike.
    bool simNao = false;
};

// Rows that add nothing return early with an empty text, before the parent's name could be
// appended, and percorreItens skips them. An unknown CAR_TIP is dropped the same way.
Item itemDaLinha(const Query &q)
{
    using namespace codes::tipo_caracteristica;
    const auto campo = [&q](const char *nome) { return q.field(QLatin1String(nome)); };
    const QString descritivo = campo("DSC_DES").asString();
    Item item;
    switch (campo("CAR_TIP").asInteger()) {
    case SimNao:
        if (campo("IMC_TIP_CON").asInteger() != codes::caracteristica_presente::Sim)
            return {};
        item.texto = descritivo;
        item.simNao = true;
        break;
    case Quantidade: {
        const int quantidade = campo("IMC_QTD").asInteger();
        if (quantidade < 1)
            return {};
        item.texto = QString::number(quantidade) + u' ' + descritivo;
        break;
    }
    case Descritivo:
        item.texto = descritivo + QStringLiteral(": ") + campo("DCA_DES").asString();
        break;
    case Texto:
        item.texto = descritivo + u' ' + campo("IMC_DES").asString();
        break;
    case Valor:
        // No space is put between amount and unit, so a gap has to come from CAR_DES_UNI itself.
        item.texto = descritivo + u' ' + currToStr(campo("IMC_VAL").asCurrency()) + campo("CAR_DES_UNI").asString();
        break;
    default:
        return {};
    }
    if (campo("CAR_ISN_PAI").asInteger() >= 1) {
        item.texto += QStringLiteral(" EM ");
        // The value's own sequence number tells which of the counted parents it belongs to: a
        // yes/no "ARMARIO" with IMC_NUM_SEQ 2 under the quantity "QUARTOS" becomes "ARMARIO EM 2º
        // QUARTOS". Under a parent of another kind it is just " EM " and the name.
        if (campo("PAI_TIP").asInteger() == Quantidade)
            item.texto += campo("IMC_NUM_SEQ").asString() + QStringLiteral("º ");
        item.texto += campo("PAI_DES").asString();
    }
    return item;
}

// Calls `junta` with each item of the property's characteristics, in order.
void percorreItens(int imoIsn, Filtro filtro, const std::function<void(const Item &)> &junta)
{
    // Values recorded for characteristics of another type are filtered out by this key. It is read
    // before the query below is taken, so the two lookups are not open at the same time.
    const int timIsn = fgPegaTipoImovel(imoIsn);
    PoolQuery q;
    openLookup(*q, kSqlCaracteristicas + (filtro == Filtro::Publicadas ? kSqlPublicadas : QString()) + kSqlOrdem,
               {{QStringLiteral("pImoIsn"), imoIsn}, {QStringLiteral("pTimIsn"), timIsn}});
    for (; !q->eof(); q->next()) {
        const Item item = itemDaLinha(*q);
        // Skipping empty items here keeps the callbacks from writing a separator with nothing
        // after it.
        if (!item.texto.isEmpty())
            junta(item);
    }
}

void montaFrase(int imoIsn, Filtro filtro, QString &texto)
{
    try {
        // Collected apart from texto, which is assigned only after the last row; an error halfway
        // leaves the caller's text as it was.
        QString frase;
        percorreItens(imoIsn, filtro, [&frase](const Item &item) {
            // The separator depends on the item that follows it: "3 QUARTOS", the yes/no "PISCINA"
            // and "PISO: Granito" give "3 QUARTOS,PISCINA, PISO: Granito".
            if (!frase.isEmpty())
                frase += item.simNao ? QStringLiteral(",") : QStringLiteral(", ");
            frase += item.texto;
        });
        texto = frase;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + u' ' + QString::fromUtf8(e.what()));
    }
}

QString formataValor(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

} // namespace

bool fgMontaAnuncioImovel(int imoIsn, QStringList &linhas)
{
    // Emptied before anything can fail, so a false answer does not leave the lines of an earlier
    // ad in the list.
    linhas.clear();
    try {
        QStringList anuncio;
        anuncio << fgPegaEnderecoImovel(imoIsn, true);
        anuncio << QStringLiteral("Aluguel: R$ ") + formataValor(fgPegaValorAluguelImovel(imoIsn));
        anuncio << QStringLiteral(" - Área ") + formataValor(fgPegaAreaImovel(imoIsn)) + QStringLiteral(" m2 ");
        anuncio << QStringLiteral(" - Código: ") +
                       (gUsaCodigoEspecialImovel ? fgPegaCodigoEspecialImovel(imoIsn) : fgFormataZerosEsquerda(imoIsn, 6));
        const QString inicio = QStringLiteral("Características: ");
        QString caracteristicas = inicio;
        percorreItens(imoIsn, Filtro::Publicadas, [&](const Item &item) {
            // The line still equals its heading until the first item is added, which is how the
            // first item goes without a comma. With no published items the heading stands alone
            // and the ad keeps its five lines.
            if (caracteristicas != inicio)
                caracteristicas += QStringLiteral(", ");
            caracteristicas += item.texto;
        });
        anuncio << caracteristicas;
        linhas = anuncio;
        return true;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro montando texto de caracteristicas do imóvel .. ") +
                   QString::fromUtf8(e.what()));
        return false;
    }
}

void fgMontaCaracsImovelInternet(int imoIsn, QString &texto)
{
    montaFrase(imoIsn, Filtro::Publicadas, texto);
}

void fgMontaCaracsImovel(int imoIsn, QString &texto)
{
    // Characteristics not marked for the internet are included here, so this text can say more
    // than the published one.
    montaFrase(imoIsn, Filtro::Todas, texto);
}

// The argument is left unnamed because it is not used; the answer is true for any file.
bool fgFinalizaBancoWeb(const QString &)
{
    return true;
}
