/*
 * Builds the printed inspection report of properties, one group of blocks for each row of QR_LOC.
 * The preparation step fixes title, moment, image folder, logo and page footer, then moves through
 * the rows and lays out heading, characteristics, observations, photos and signatures for each
 * one. These sections take no property argument: they read the current row of QR_LOC, so the row
 * must be in place before they run. The order and numbering of the characteristics come from the
 * in-memory tree, while their values are queried by a reader object that is set up again for each
 * property. The page counter is shared between the heading, which restarts it, and the footer,
 * which advances it.
 */
#include "properties/reports/inspection_report.h"

#include "core/forms/object_lists.h"
#include "core/lookups/lookups_accounts.h"
#include "core/lookups/lookups_people.h"
#include "core/lookups/lookups_properties.h"
#include "core/lookups/duplicate_checks.h"
#include "core/services/codes.h"
#include "core/services/parameters.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/text_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/files/path_map.h"
#include "platform/format/number_format.h"
#include "platform/money/currency.h"
#include "properties/assistant/assistant_data_module.h"
#include "properties/assistant/characteristics_tree.h"

#include <QCollator>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace tcv = codes::tipo_caracteristica;

namespace {

const QString kOpcaoNaoMarcadaVistoria = QStringLiteral("[   ]");
const QString kOpcaoMarcadaVistoria = QStringLiteral("[ X ]");

// Pads with zeros on the left up to the given number of digits: 7 with 3 digits gives "007". A
// longer number is not cut, so 1234 with 3 digits stays "1234".
QString numeroVistoria(int n, int digitos)
{
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

// A stored rich text (RTF or HTML) as the plain text it shows.
QString textoSimplesVistoria(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("{\\rtf"))) {
        QString s = t;
        s.replace(QRegularExpression(QStringLiteral("\\{\\\\\\*[^{}]*\\}")), QString());
        s.replace(QRegularExpression(QStringLiteral("\\{\\\\(fonttbl|colortbl|stylesheet)[^}]*(\\}[^}]*)*\\}")), QString());
        // Paragraph marks must become line breaks before the general removal of control words
        // further down, which would otherwise drop them and join the paragraphs.
        s.replace(QRegularExpression(QStringLiteral("\\\\par[d]?\\b ?")), QStringLiteral("\n"));
        // A hex escape such as \'e7 is first rewritten as the character 1 followed by "e7",
        // because a replacement pattern can't compute a character. The loop below then turns the
        // marker and its two digits into the Latin-1 character, here "ç".
        s.replace(QRegularExpression(QStringLiteral("\\\\'([0-9a-fA-F]{2})")), QStringLiteral("\x01\\1"));
        QString saida;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QChar(1) && i + 2 < s.size()) {
                const char c = char(s.mid(i + 1, 2).toInt(nullptr, 16));
                saida += QString::fromLatin1(&c, 1);
                // Skips the two hex digits just decoded; the loop's own increment steps over the
                // marker.
                i += 2;
            } else {
                saida += s[i];
            }
        }
        saida.replace(QRegularExpression(QStringLiteral("\\\\[a-zA-Z]+-?\\d* ?")), QString());
        saida.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        return saida.trimmed();
    }
    // Text that isn't RTF goes through the HTML parser only when Qt's heuristic finds markup in
    // it. Plain text is returned trimmed, so its line breaks survive, whereas HTML parsing would
    // fold them into spaces.
    if (Qt::mightBeRichText(t)) {
        QTextDocument d;
        d.setHtml(t);
        return d.toPlainText().trimmed();
    }
    return t;
}

// A null value or a text that doesn't parse gives a default Currency, so a bad column never stops
// the heading from printing.
Currency moedaVistoria(const QVariant &v)
{
    return v.isNull() ? Currency() : Currency::parse(v.toString()).value_or(Currency());
}

} // namespace

// Returns the person key stored in the inspection row, or 0 when there is no such row. The
// signature block chains it with the lookup of the latest inspection.
int fgPegaVistoriadorVistoria(int visIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral(" SELECT PES_ISN FROM TAB_VIS Where VIS_ISN = :pVisIsn "));
    q->param(QStringLiteral("pVisIsn")) = visIsn;
    q->open();
    return q->eof() ? 0 : q->field(QStringLiteral("PES_ISN")).asInteger();
}

// Returns the children in printing order without touching the tree, which still owns the items. A
// null node gives an empty list. Positions in this list become the printed numbers, so a change to
// the sort rule renumbers the report.
QVector<QTreeWidgetItem *> fgFilhosOrdenadosCarac(const QTreeWidgetItem *no)
{
    QVector<QTreeWidgetItem *> filhos;
    if (!no)
        return filhos;
    for (int i = 0; i < no->childCount(); ++i)
        filhos << no->child(i);
    // Brazilian Portuguese collation places accented names beside their unaccented neighbours
    // instead of after "z". The sort is stable, so names that compare equal keep their order in
    // the tree.
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(filhos.begin(), filhos.end(),
                     [&c](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return c.compare(a->text(0), b->text(0)) < 0; });
    return filhos;
}

// Gives null when the tree or its data module isn't there, or when the tree has no items. The
// characteristics section then prints no rows for the property.
QTreeWidgetItem *fgNoTipoArvoreGeral(int timIsn)
{
    QTreeWidget *arvore = fgArvoreCaracteristicas();
    if (!arvore || !dmCarTipoImo || arvore->topLevelItemCount() == 0)
        return nullptr;
    return dmCarTipoImo->LocalizaNoTipo(arvore->topLevelItem(0), timIsn);
}

// The cast is checked at run time, so a node that carries no object, or one of another class,
// gives 0 instead of being misread.
int fgChaveNoCarac(const QTreeWidgetItem *no)
{
    const auto *c = dynamic_cast<const tipos_caracteristicas::clCaracteristica *>(fgObjetoItem(no));
    return c ? c->Chave : 0;
}

// Follows the same rule as the key lookup above: 0 when the node doesn't carry a characteristic.
int fgTipoNoCarac(const QTreeWidgetItem *no)
{
    const auto *c = dynamic_cast<const tipos_caracteristicas::clCaracteristica *>(fgObjetoItem(no));
    return c ? c->CAR_TIP : 0;
}

// ---- the characteristic reader ---------------------------------------------------------------

void LeitorCaracteristicas::MontaListaDescritivos(int carIsn, int dcaIsn)
{
    // The list is a member that each call overwrites, so a caller must copy it before asking for
    // another characteristic.
    ListaDescritivos.clear();
    PoolQuery q;
    q->sql(QStringLiteral("select * from TAB_DCA where CAR_ISN =  :PCAR_ISN order by DCA_DES, DCA_ISN"));
    q->param(QStringLiteral("PCAR_ISN")) = carIsn;
    q->open();
    const QString seis = fgAjustaTamanho(QString(), 6);
    // In this mode only the chosen option is listed, without a mark box. The list stays empty when
    // no option has the key dcaIsn.
    if (m_modelo == Modelo::Ficha && OmiteNaoPreenchidas) {
        for (; !q->eof(); q->next())
            if (q->field(QStringLiteral("DCA_ISN")).asInteger() == dcaIsn) {
                ListaDescritivos << q->field(QStringLiteral("DCA_DES")).asString() + seis;
                break;
            }
        return;
    }
    QString linha;
    int naLinha = 0;
    for (; !q->eof(); q->next()) {
        // A dcaIsn of 0 means that nothing was chosen, so every option prints with an empty box.
        const bool escolhida = dcaIsn != 0 && q->field(QStringLiteral("DCA_ISN")).asInteger() == dcaIsn;
        linha += (escolhida ? kOpcaoMarcadaVistoria : kOpcaoNaoMarcadaVistoria) + q->field(QStringLiteral("DCA_DES")).asString() + seis;
        // Options go two to a line: five options give three lines, and the last one holds a single
        // option.
        if (++naLinha == 2) {
            ListaDescritivos << linha;
            linha.clear();
            naLinha = 0;
        }
    }
    // Flushes the line left half full by an odd number of options.
    if (naLinha > 0)
        ListaDescritivos << linha;
}

// Produces the printed lines of one characteristic for the property in ImoIsn, either with its
// stored value or as a blank to fill in by hand. Only the first row of the query is used. An
// unknown carIsn gives a default Valor, with nothing to print.
LeitorCaracteristicas::Valor LeitorCaracteristicas::PreencheCaracteristica(int carIsn, int unidade, int nivel)
{
    Valor v;
    PoolQuery q;
    QString condicao;
    if (nivel <= 1 || unidade == 0)
        condicao = QStringLiteral("(imc.IMC_NUM_SEQ IS NULL OR imc.IMC_NUM_SEQ = 0)");
    else if (m_modelo == Modelo::Ficha)
        condicao = QStringLiteral("imc.IMC_NUM_SEQ = :pUnidade");
    else
        condicao = QStringLiteral("(imc.IMC_NUM_SEQ = :pUnidade OR imc.IMC_NUM_SEQ IS NULL)");
    // The unit condition belongs in the ON clause. In WHERE it would discard the characteristic
    // when the property has no matching row, and its blank line would be lost. The descending
    // order puts a numbered row first: for unit 3, with one row for 3 and one without a number,
    // the row for 3 wins and the other serves as the fallback.
    q->sql(QStringLiteral("SELECT imc.IMC_ISN, imc.DCA_ISN, imc.IMC_TIP_CON, imc.IMC_QTD, imc.IMC_DES, imc.IMC_VAL, "
                          "imc.IMC_NUM_SEQ, dsc.DSC_DES, car.CAR_TIP, car.CAR_DES_UNI, car.CAR_DES_MAS\n"
                          "FROM TAB_CAR car\n"
                          "LEFT JOIN TAB_DSC dsc ON dsc.DSC_ISN = car.DSC_ISN\n"
                          "LEFT JOIN TAB_IMC imc ON imc.CAR_ISN = car.CAR_ISN AND imc.IMO_ISN = :pImoIsn AND ")
           + condicao + QStringLiteral("\nWHERE car.CAR_ISN = :pCarIsn\nORDER BY COALESCE(imc.IMC_NUM_SEQ, 0) DESC, imc.IMC_ISN"));
    q->param(QStringLiteral("pImoIsn")) = ImoIsn;
    q->param(QStringLiteral("pCarIsn")) = carIsn;
    // The first of the three conditions has no :pUnidade, so the parameter is set only when the
    // statement contains it.
    if (condicao.contains(QLatin1String(":pUnidade")))
        q->param(QStringLiteral("pUnidade")) = unidade;
    q->open();
    if (q->eof())
        return v;
    v.nome = q->field(QStringLiteral("DSC_DES")).asString();
    v.tipo = q->field(QStringLiteral("CAR_TIP")).asInteger();
    // The left join returns the characteristic even when the property has no value for it. A null
    // IMC_ISN is what tells "never filled" apart from a stored zero or an empty text.
    v.existe = !q->field(QStringLiteral("IMC_ISN")).isNull();
    v.quantidade = v.existe ? q->field(QStringLiteral("IMC_QTD")).asInteger() : 0;
    const QString unidadeMedida = q->field(QStringLiteral("CAR_DES_UNI")).asString().trimmed();
    const bool ficha = m_modelo == Modelo::Ficha;
    switch (v.tipo) {
    case tcv::SimNao:
        // With a stored row, 1 means "Sim" and any other number prints as "Não". Without a row
        // both boxes stay open.
        if (!v.existe)
            v.linhas << QStringLiteral("[   ] Não  [   ] Sim");
        else if (ficha && OmiteNaoPreenchidas)
            v.linhas << (q->field(QStringLiteral("IMC_TIP_CON")).asInteger() == 1 ? QStringLiteral(" Sim") : QStringLiteral(" Não  "));
        else
            v.linhas << (q->field(QStringLiteral("IMC_TIP_CON")).asInteger() == 1 ? QStringLiteral("[   ] Não  [ X ] Sim")
                                                                                 : QStringLiteral("[ X ] Não  [   ] Sim"));
        break;
    case tcv::Quantidade:
        // A stored 3 prints as "0003"; with no row there is a line to write the number on.
        v.linhas << (v.existe ? numeroVistoria(v.quantidade, 4) : QStringLiteral("____________ (Unidades)"));
        break;
    case tcv::Descritivo:
        MontaListaDescritivos(carIsn, v.existe ? q->field(QStringLiteral("DCA_ISN")).asInteger() : 0);
        v.linhas = ListaDescritivos;
        // The callers print one row per entry of linhas, with number and name on the first. An
        // empty list would make the whole characteristic vanish, so one blank line is kept.
        if (v.linhas.isEmpty())
            v.linhas << QString();
        break;
    case tcv::Texto:
        v.linhas << (v.existe ? q->field(QStringLiteral("IMC_DES")).asString() : QString());
        break;
    case tcv::Valor:
        if (!v.existe) {
            v.linhas << QStringLiteral("____________ ") + unidadeMedida;
        } else if (ficha) {
            v.linhas << formatCurr(QStringLiteral("#,###,##0.00"), q->field(QStringLiteral("IMC_VAL")).asCurrency())
                            + QStringLiteral("    ") + unidadeMedida;
        } else {
            // Outside the Ficha model the value is printed as a whole number, with halves rounded
            // away from zero: 12.50 becomes 13. CAR_DES_MAS formats that number when it isn't
            // blank; the Ficha model keeps two decimals instead.
            const double inteiro = std::round(q->field(QStringLiteral("IMC_VAL")).asCurrency().toDouble());
            const QString mascara = q->field(QStringLiteral("CAR_DES_MAS")).asString().trimmed();
            const QString numero = mascara.isEmpty() ? QString::number(qint64(inteiro)) : formatFloat(mascara, inteiro);
            v.linhas << numero + QStringLiteral("    ") + unidadeMedida;
        }
        break;
    default:
        // An unlisted type also gets one blank line, so its number and name still print.
        v.linhas << QString();
        break;
    }
    return v;
}

// Decides whether a characteristic is printed when unfilled ones are omitted. A unidade of 0 adds
// no filter by unit, and only the first row by IMC_ISN is examined. No row at all means not
// filled.
bool LeitorCaracteristicas::VerificaPreenchimento(int carIsn, int carTip, int unidade)
{
    PoolQuery q;
    q->sql(QStringLiteral("SELECT IMC_TIP_CON, IMC_QTD, IMC_DES, IMC_VAL FROM TAB_IMC "
                          "WHERE IMO_ISN = :pImoIsn AND CAR_ISN = :pCarIsn")
           + (unidade > 0 ? QStringLiteral(" AND IMC_NUM_SEQ = :pNumSeq") : QString())
           + QStringLiteral(" ORDER BY IMC_ISN"));
    q->param(QStringLiteral("pImoIsn")) = ImoIsn;
    q->param(QStringLiteral("pCarIsn")) = carIsn;
    if (unidade > 0)
        q->param(QStringLiteral("pNumSeq")) = unidade;
    q->open();
    if (q->eof())
        return false;
    // Having a row isn't enough for these four types: an answer of "Não", a quantity of 0, an
    // empty text or a value of 0 counts as not filled. For the other types, such as the
    // descriptive one, the row itself suffices.
    switch (carTip) {
    case tcv::SimNao: return q->field(QStringLiteral("IMC_TIP_CON")).asInteger() == 1;
    case tcv::Quantidade: return q->field(QStringLiteral("IMC_QTD")).asInteger() > 0;
    case tcv::Texto: return !q->field(QStringLiteral("IMC_DES")).asString().isEmpty();
    case tcv::Valor: return q->field(QStringLiteral("IMC_VAL")).asCurrency() > Currency();
    default: return true;
    }
}

// ---- the report --------------------------------------------------------------------------

Tfrmvistoriasrelat::Tfrmvistoriasrelat() = default;
Tfrmvistoriasrelat::~Tfrmvistoriasrelat() = default;

QString Tfrmvistoriasrelat::Titulo() const
{
    switch (TipoRelatorio) {
    case 1: return QStringLiteral("Relatório de Condições de Imóveis");
    case 2: return QStringLiteral("Relatório de Imóveis para Vistoria");
    default: return QStringLiteral("Relatório de Imóveis");
    }
}

void Tfrmvistoriasrelat::cabecalho(RelatorioBlocos &r)
{
    const auto t = [this](const char *campo) { return QR_LOC->text(QString::fromLatin1(campo)); };
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    const int ctaIsn = QR_LOC->value(QStringLiteral("CTA_ISN")).toInt();
    const int status = QR_LOC->value(QStringLiteral("IMO_STA")).toInt();
    const double w = r.largura();
    const QFont negrito = RelatorioBlocos::fonte(8, true);
    const QFont titulo = RelatorioBlocos::fonte(12, true);

    // The taller block leaves room for the column titles of the characteristics, which end with
    // the rule at 45.5. Without that section the heading closes with a rule at 37.5, inside the
    // height of 38.
    Bloco &b = r.novoBloco(ImprimeCaracteristicas ? 46 : 38, true);
    // The page number of the property starts again on its first page.
    b.expressao({0, 0, 0, 0}, [this] {
        // This expression has no size and returns no text; it is here for its effect on the
        // counter while the pages are being produced, which setting the member directly during
        // assembly would not give.
        m_paginaImovel = 1;
        return QString();
    });
    if (!m_logo.picture.isNull())
        b.imagem({0, 0, 30, 15}, m_logo.picture, m_logo.stretch);
    b.texto({32, 0, w - 32, 7}, Titulo(), titulo, Qt::AlignHCenter | Qt::AlignVCenter);
    b.texto({32, 8, w - 32, 5}, QStringLiteral("Impresso em  ") + Momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            Qt::AlignHCenter | Qt::AlignVCenter);
    b.linha({0, 16, w, 0});

    b.texto({0, 17, 18, 5}, QStringLiteral("Imóvel:"), negrito);
    b.texto({18, 17, w - 18, 5}, t("Endereco"));
    b.texto({0, 22, 18, 5}, QStringLiteral("Tipo:"), negrito);
    b.texto({18, 22, 60, 5}, t("TIM_DES"));
    b.texto({80, 22, 20, 5}, QStringLiteral("Finalidade:"), negrito);
    b.texto({100, 22, 50, 5}, t("FIN_DES"));

    b.texto({0, 27, 18, 5}, QStringLiteral("Objetivo:"), negrito);
    // Only rows with one of these statuses and a CTA_ISN of at least 1 show the objective and the
    // owner. In the other rows the "Objetivo:" label stands alone.
    static const QList<int> comObjetivo = {2, 4, 5, 6, 7};
    if (ctaIsn >= 1 && comObjetivo.contains(status)) {
        PoolQuery q;
        q->sql(QStringLiteral("Select CTA_TIP_CON FROM TAB_CTA cta Where CTA_ISN = :pCtaIsn"));
        q->param(QStringLiteral("pCtaIsn")) = ctaIsn;
        q->open();
        // Null is tested apart because 0 is a real choice here and prints "Aluguel". With a null,
        // or a number outside 0 to 2, the objective stays blank.
        if (!q->eof() && !q->field(QStringLiteral("CTA_TIP_CON")).isNull()) {
            switch (q->field(QStringLiteral("CTA_TIP_CON")).asInteger()) {
            case 0: b.texto({18, 27, 40, 5}, QStringLiteral("Aluguel")); break;
            case 1: b.texto({18, 27, 40, 5}, QStringLiteral("Venda")); break;
            case 2: b.texto({18, 27, 40, 5}, QStringLiteral("Aluguel ou Venda")); break;
            default: break;
            }
        }
        // The label is printed even when ImprimeProprietario is off, with a blank in place of the
        // name.
        b.texto({60, 27, 22, 5}, QStringLiteral("Proprietário:"), negrito);
        b.texto({82, 27, w - 82, 5},
                ImprimeProprietario ? fgPegaNomeProprietarioImovel(imoIsn, false) : QStringLiteral(" "));
    }

    const Currency area = moedaVistoria(QR_LOC->value(QStringLiteral("IMO_VAL_ARE")));
    const Currency aluguel = moedaVistoria(QR_LOC->value(QStringLiteral("IMO_VAL_ALU")));
    b.texto({0, 32, 12, 5}, QStringLiteral("Área:"), negrito);
    b.texto({12, 32, 30, 5}, formatCurr(QStringLiteral("#0.00"), area) + QStringLiteral("m2"));
    b.texto({44, 32, 14, 5}, QStringLiteral("Chaves:"), negrito);
    b.texto({58, 32, 12, 5}, QString::number(fgPegaQtdChavesImovel(imoIsn)));
    b.texto({72, 32, 22, 5}, QStringLiteral("Val. Aluguel:"), negrito);
    b.texto({94, 32, 40, 5}, QStringLiteral("R$ ") + formatCurr(QStringLiteral("#,##0.00"), aluguel));
    b.texto({136, 32, 14, 5}, QStringLiteral("Código:"), negrito);
    b.texto({150, 32, w - 150, 5},
            gUsaCodigoEspecialImovel ? fgPegaCodigoEspecialImovel(imoIsn) : fgFormataZerosEsquerda(imoIsn, 6));
    if (ImprimeCaracteristicas) {
        b.linha({0, 38, w, 0});
        b.texto({0, 39, 100, 6}, QStringLiteral("CARACTERÍSTICAS"), negrito);
        b.texto({86, 39, 90, 6}, QStringLiteral("PREENCHIMENTO"), negrito);
        b.texto({w - 6, 39, 6, 6}, QStringLiteral("P"), negrito, Qt::AlignCenter);
        b.linha({0, 45.5, w, 0});
    } else {
        b.linha({0, 37.5, w, 0});
    }
}

// Prints one row of the characteristics table; empty numero or nome leaves its column blank, as
// continuation lines need. A recuo above 0 marks a sub-characteristic. With recuo 6 the number
// ends at 30 and the name runs from 32 to 85; with recuo 0 the name runs from 15 to 85. Both stop
// just short of the value column at 86.
void Tfrmvistoriasrelat::linhaCarac(RelatorioBlocos &r, const QString &numero, const QString &nome, const QString &valor,
                                    bool marca, bool regra, double recuo)
{
    const double w = r.largura();
    Bloco &b = r.novoBloco(5);
    if (!numero.isEmpty())
        b.texto({recuo, 0, recuo > 0 ? 24.0 : 14.0, 5}, numero, recuo > 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    if (!nome.isEmpty())
        b.texto({recuo > 0 ? recuo + 26 : 15, 0, 70 - (recuo > 0 ? recuo + 11 : 0), 5}, nome);
    b.texto({86, 0, w - 94, 5}, valor);
    if (marca)
        b.texto({w - 6, 0, 6, 5}, QStringLiteral("X"), Qt::AlignCenter);
    // Callers ask for the rule only on the last line of a characteristic, so its continuation
    // lines read as one entry.
    if (regra)
        b.linha({0, 4.9, w, 0});
}

void Tfrmvistoriasrelat::caracteristicas(RelatorioBlocos &r)
{
    // The tree is shared by all properties, so the branch is chosen by the property type in the
    // current row.
    QTreeWidgetItem *tipo = fgNoTipoArvoreGeral(QR_LOC->value(QStringLiteral("TIM_ISN")).toInt());
    if (!tipo)
        return;
    int contador = 0;
    for (QTreeWidgetItem *no : fgFilhosOrdenadosCarac(tipo)) {
        const int carIsn = fgChaveNoCarac(no);
        const int carTip = fgTipoNoCarac(no);
        // Counted before the omission test, so an omitted characteristic still uses up its number
        // and the printed sequence can have gaps. Omitting it also leaves out its
        // sub-characteristics.
        ++contador;
        if (OmiteNaoPreenchidas && !m_leitor.VerificaPreenchimento(carIsn, carTip))
            continue;
        // Keeps the number of this characteristic, because the loop below advances contador and
        // the sub-characteristics still need the original as their prefix.
        const int numero = contador;
        const LeitorCaracteristicas::Valor v = m_leitor.PreencheCaracteristica(carIsn, 0, 1);
        for (int i = 0; i < v.linhas.size(); ++i) {
            // Continuation lines consume numbers too: a characteristic numbered 001 that takes
            // three lines is followed by 004.
            if (i > 0)
                ++contador;
            const bool ultima = i + 1 == v.linhas.size();
            linhaCarac(r, i == 0 ? numeroVistoria(numero, 3) : QString(), i == 0 ? v.nome : QString(), v.linhas[i],
                       i == 0 && v.existe, ultima, 0);
        }
        const QVector<QTreeWidgetItem *> subs = fgFilhosOrdenadosCarac(no);
        if (subs.isEmpty())
            continue;
        // Prints one sub-characteristic with all its lines, putting the label and the name only on
        // the first and the closing rule on the last. The level 2 passed to the reader lets the
        // unit number take part in the query.
        const auto imprimeSub = [&](QTreeWidgetItem *sub, int unidade, const QString &rotulo) {
            const LeitorCaracteristicas::Valor s = m_leitor.PreencheCaracteristica(fgChaveNoCarac(sub), unidade, 2);
            for (int i = 0; i < s.linhas.size(); ++i)
                linhaCarac(r, i == 0 ? rotulo : QString(), i == 0 ? s.nome : QString(), s.linhas[i], i == 0 && s.existe,
                           i + 1 == s.linhas.size(), 6);
        };
        // A filled quantity with sub-characteristics repeats the whole set of them once per unit.
        // For number 005, unit 2 gets the title line "005.02 - " and its third sub-characteristic
        // is labelled "005.02.03".
        if (carTip == tcv::Quantidade && v.quantidade > 0 && fgPossuiSubCaracs(carIsn)) {
            for (int u = 1; u <= v.quantidade; ++u) {
                linhaCarac(r, numeroVistoria(numero, 3) + QLatin1Char('.') + numeroVistoria(u, 2) + QStringLiteral(" - "),
                           v.nome + QStringLiteral(" - ") + numeroVistoria(u, 2), QString(), false, false, 0);
                int subLinha = 0;
                for (QTreeWidgetItem *sub : subs) {
                    // Advances even for a sub-characteristic that is then omitted, so the same one
                    // carries the same last number in every unit.
                    ++subLinha;
                    if (OmiteNaoPreenchidas && !m_leitor.VerificaPreenchimento(fgChaveNoCarac(sub), fgTipoNoCarac(sub), u))
                        continue;
                    imprimeSub(sub, u, numeroVistoria(numero, 3) + QLatin1Char('.') + numeroVistoria(u, 2) + QLatin1Char('.')
                                           + numeroVistoria(subLinha, 2));
                }
            }
        } else {
            // Here the sub-characteristics print once, with unit 0, which makes the reader look
            // for rows without a unit number. Labels have two parts, such as "005.03". A quantity
            // that is 0 or not filled also ends up here.
            int subLinha = 0;
            for (QTreeWidgetItem *sub : subs) {
                ++subLinha;
                if (OmiteNaoPreenchidas && !m_leitor.VerificaPreenchimento(fgChaveNoCarac(sub), fgTipoNoCarac(sub)))
                    continue;
                imprimeSub(sub, 0, numeroVistoria(numero, 3) + QLatin1Char('.') + numeroVistoria(subLinha, 2));
            }
        }
    }
}

void Tfrmvistoriasrelat::observacoes(RelatorioBlocos &r)
{
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    const double w = r.largura();
    PoolQuery q;
    const QString colunas = QStringLiteral("car.CAR_ISN, dsc.DSC_DES, car.CAR_TIP, dscpai.DSC_DES AS DSCPAI, ");
    const QString pais = QStringLiteral("LEFT JOIN TAB_CAR pai ON pai.CAR_ISN = car.CAR_ISN_PAI\n"
                                        "LEFT JOIN TAB_DSC dscpai ON dscpai.DSC_ISN = pai.DSC_ISN\n");
    // Without omission this is a form to fill in: the query lists the characteristics of the
    // property type that accept observations, with constant empty texts and a sequence of 0. Those
    // constants carry the column names of the other statement, so one loop serves both.
    if (!OmiteNaoPreenchidas) {
        q->sql(QStringLiteral("SELECT ") + colunas
               + QStringLiteral("imc.IMC_QTD, imc.IMC_NUM_SEQ, '' AS OVV_OBS, '' AS OVV_OBS_EXT, 0 AS OVV_NUM_SEQ\n"
                                "FROM TAB_CAR car\n"
                                "LEFT JOIN TAB_DSC dsc ON dsc.DSC_ISN = car.DSC_ISN\n"
                                "LEFT JOIN TAB_IMC imc ON imc.CAR_ISN = car.CAR_ISN AND imc.IMO_ISN = :pImoIsn\n")
               + pais
               + QStringLiteral("WHERE car.TIM_ISN = :pTimIsn AND car.CAR_TIP_CMD = :pSim\n"
                                "ORDER BY COALESCE(dscpai.DSC_DES, ''), dsc.DSC_DES, car.CAR_ISN, imc.IMC_NUM_SEQ"));
        q->param(QStringLiteral("pImoIsn")) = imoIsn;
        q->param(QStringLiteral("pTimIsn")) = QR_LOC->value(QStringLiteral("TIM_ISN")).toInt();
    } else {
        q->sql(QStringLiteral("SELECT ") + colunas
               + QStringLiteral("ovv.OVV_OBS, ovv.OVV_OBS_EXT, ovv.OVV_NUM_SEQ\n"
                                "FROM TAB_OVV ovv\n"
                                "LEFT JOIN TAB_CAV cav ON cav.CAV_ISN = ovv.CAV_ISN\n"
                                "LEFT JOIN TAB_CAR car ON car.CAR_ISN = cav.CAR_ISN\n"
                                "LEFT JOIN TAB_DSC dsc ON dsc.DSC_ISN = car.DSC_ISN\n")
               + pais
               + QStringLiteral("LEFT JOIN TAB_VIS vis ON vis.VIS_ISN = cav.VIS_ISN\n"
                                "WHERE cav.VIS_ISN = :pVisIsn AND car.CAR_TIP_CMD = :pSim\n"
                                "ORDER BY COALESCE(dscpai.DSC_DES, ''), dsc.DSC_DES, car.CAR_ISN, ovv.OVV_NUM_SEQ"));
        // With omission only the observations of the property's latest inspection are read.
        q->param(QStringLiteral("pVisIsn")) = fgPegaUltimaVistoriaImovel(imoIsn);
    }
    // Both statements use this parameter, so it is set once after the branch.
    q->param(QStringLiteral("pSim")) = 1;
    q->open();
    bool titulo = false;
    for (; !q->eof(); q->next()) {
        const QString memo = OmiteNaoPreenchidas ? fgSubstituiQuebrasLinha(q->field(QStringLiteral("OVV_OBS")).asString()
                                                                          + q->field(QStringLiteral("OVV_OBS_EXT")).asString())
                                                 : QString();
        // An observation made only of spaces counts as empty and is left out. In the blank form
        // the memo is always empty, so the test applies only in the omission mode.
        if (OmiteNaoPreenchidas && memo.trimmed().isEmpty())
            continue;
        // The title is created with the first row that really prints, so a property without
        // observations gets no empty section.
        if (!titulo) {
            Bloco &t = r.novoBloco(8);
            t.texto({0, 1, w, 6}, QStringLiteral("OBSERVAÇÕES"), RelatorioBlocos::fonte(9, true));
            t.linha({0, 7.5, w, 0});
            titulo = true;
        }
        const int seq = q->field(QStringLiteral("OVV_NUM_SEQ")).asInteger();
        QString rotulo = q->field(QStringLiteral("DSC_DES")).asString();
        // Sequence 0 means unnumbered; a sequence of 2 adds " - 002" to the description.
        if (seq > 0)
            rotulo += QStringLiteral(" - ") + numeroVistoria(seq, 3);
        const QString pai = q->field(QStringLiteral("DSCPAI")).asString();
        if (!pai.trimmed().isEmpty()) {
            rotulo += QStringLiteral(" no(a) ") + pai;
            if (seq > 0)
                rotulo += QStringLiteral("Nº") + numeroVistoria(seq, 3);
        }
        // Recorded text takes its measured height plus 1 of slack, and the blank form reserves a
        // fixed 10 for handwriting. The block adds 6: the memo starts at 5 and the rule lies 5.5
        // below the top plus this height, inside the block.
        const double alturaMemo = OmiteNaoPreenchidas
                                      ? RelatorioBlocos::alturaTexto(memo, w, r.relatorio.font) + 1
                                      : 10;
        Bloco &b = r.novoBloco(6 + alturaMemo);
        b.texto({0, 0, w, 5}, rotulo, RelatorioBlocos::fonte(8, true));
        b.memo({0, 5, w, alturaMemo}, memo);
        b.linha({0, 5.5 + alturaMemo, w, 0});
    }
}

void Tfrmvistoriasrelat::imagens(RelatorioBlocos &r)
{
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    const double w = r.largura();
    PoolQuery q;
    q->sql(QStringLiteral("SELECT * FROM TAB_IMI WHERE IMO_ISN = :pImoIsn ORDER BY IMI_DAT, IMI_NUM"));
    q->param(QStringLiteral("pImoIsn")) = imoIsn;
    q->open();
    // The folder is resolved once for all photos. If that fails the loop still runs, and each
    // photo gets its empty frame and a log entry with the folder's error.
    const files::LocalPath pasta = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), DiretorioImagens);
    constexpr double kLarguraFoto = 120;
    constexpr double kAlturaFoto = 90;
    for (; !q->eof(); q->next()) {
        const QString nome = q->field(QStringLiteral("IMI_NOM")).asString();
        const QString descricao = q->field(QStringLiteral("IMI_DES")).asString();
        const QString obs = textoSimplesVistoria(q->field(QStringLiteral("IMI_OBS")).asString());
        const QString caminho = pasta.ok() ? files::fileInFolder(pasta.path, nome) : QString();
        QImage foto;
        QString motivo;
        if (!pasta.ok()) {
            motivo = pasta.error;
        } else if (caminho.isEmpty()) {
            motivo = QStringLiteral("arquivo inválido");
        } else {
            QImageReader leitor(caminho);
            // Must be set before reading: it applies the orientation stored in the image file,
            // without which many camera photos would print sideways.
            leitor.setAutoTransform(true);
            if (!leitor.read(&foto))
                motivo = leitor.errorString();
        }
        const double alturaObs = obs.isEmpty() ? 0 : RelatorioBlocos::alturaTexto(obs, w, r.relatorio.font) + 1;
        // The last term converts 20 pixels at 96 per inch into about 5.3 mm. It leaves room below
        // the photo for the note, which starts 1 below it, and for a gap before the next block.
        Bloco &b = r.novoBloco(6 + kAlturaFoto + alturaObs + 20 * 25.4 / 96.0);
        b.texto({0, 0, w, 5}, descricao, RelatorioBlocos::fonte(8, true));
        const QRectF quadro((w - kLarguraFoto) / 2, 6, kLarguraFoto, kAlturaFoto);
        if (foto.isNull()) {
            // One unreadable file costs its picture, never the report.
            fgGravaLog(fgCarimbo() + QStringLiteral(" Erro carregando foto do imóvel .. ") + nome + QStringLiteral(" ")
                       + motivo);
            // The empty frame has the size of a photo, so the block height is the same whether or
            // not the file could be read.
            b.moldura(quadro);
            b.texto(quadro, QStringLiteral("Foto não disponível: ") + nome, Qt::AlignCenter);
        } else {
            b.imagem(quadro, foto, true);
        }
        if (!obs.isEmpty())
            b.memo({0, 6 + kAlturaFoto + 1, w, alturaObs}, obs);
    }
}

void Tfrmvistoriasrelat::fechamento(RelatorioBlocos &r)
{
    // The signature section exists only for the two titled kinds of report; any other type ends
    // after the last section printed.
    if (TipoRelatorio != 1 && TipoRelatorio != 2)
        return;
    const int imoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    const double w = r.largura();
    const QFont negrito = RelatorioBlocos::fonte(8, true);
    // Two endings are possible: the tenant's acknowledgement with place, date and signature, or
    // the signatures of inspector and owner side by side.
    if (!DeclaracaoProprietario) {
        Bloco &b = r.novoBloco(40);
        b.memo({0, 4, w, 10}, QStringLiteral("Reconheço as anotações constantes nesse relatório e assumo o encargo de deixar o imóvel nas mesmas condições."));
        b.texto({0, 16, 14, 5}, QStringLiteral("LOCAL:"), negrito);
        b.texto({14, 16, 60, 5}, QStringLiteral("_____________________________"));
        b.texto({80, 16, 12, 5}, QStringLiteral("DATA:"), negrito);
        b.texto({92, 16, 40, 5}, QStringLiteral("___/ ___/ _____"));
        b.linha({(w - 90) / 2, 32, 90, 0});
        b.texto({(w - 90) / 2, 33, 90, 5}, QStringLiteral("LOCATÁRIO"), negrito, Qt::AlignCenter);
        return;
    }
    // The inspector is the person of the property's latest inspection. When that inspection has no
    // row, the name is looked up with key 0.
    const QString vistoriador = fgPegaNomePessoa(fgPegaVistoriadorVistoria(fgPegaUltimaVistoriaImovel(imoIsn)));
    const QString proprietario = fgPegaNomeProprietarioImovel(imoIsn, false);
    Bloco &b = r.novoBloco(36);
    b.linha({0, 20, 85, 0});
    b.texto({0, 21, 85, 5}, vistoriador, Qt::AlignCenter);
    b.texto({0, 26, 85, 5}, QStringLiteral("VISTORIADOR"), negrito, Qt::AlignCenter);
    b.linha({w - 85, 20, 85, 0});
    b.texto({w - 85, 21, 85, 5}, proprietario, Qt::AlignCenter);
    b.texto({w - 85, 26, 85, 5}, QStringLiteral("PROPRIETÁRIO"), negrito, Qt::AlignCenter);
}

// Assembles one property from the current row. The heading comes first because it also restarts
// the page count, and the calls that follow give the order on paper.
void Tfrmvistoriasrelat::montaImovel(RelatorioBlocos &r)
{
    // A new reader for each property keeps nothing from the previous one. ImoIsn and the omission
    // flag must be set before the characteristics section, since all the reader's queries and
    // choices depend on them.
    m_leitor = LeitorCaracteristicas(LeitorCaracteristicas::Modelo::Vistoria);
    m_leitor.ImoIsn = QR_LOC->value(QStringLiteral("IMO_ISN")).toInt();
    m_leitor.OmiteNaoPreenchidas = OmiteNaoPreenchidas;
    cabecalho(r);
    if (ImprimeCaracteristicas)
        caracteristicas(r);
    if (ImprimeObservacoes)
        observacoes(r);
    if (ImprimeImagens)
        imagens(r);
    fechamento(r);
}

void Tfrmvistoriasrelat::prepara(RelatorioBlocos &r)
{
    // A moment given by the caller is kept. Once set it stays, so the heading and the report's own
    // clock show the same time, also if the same object is prepared again.
    if (!Momento.isValid())
        Momento = QDateTime::currentDateTime();
    r.relatorio.title = Titulo();
    r.relatorio.now = Momento;
    // The default folder is looked up only when the caller gave none, and it must be known before
    // the photos are laid out.
    if (DiretorioImagens.isEmpty())
        DiretorioImagens = fgPegaDiretorioImagens();
    // Must come before the rows are laid out, because each heading copies the picture and its
    // stretch setting from m_logo.
    fgCarregaLogomarca(m_logo, 0);
    auto &rodape = r.relatorio.addBand(report::BandType::PageFooter, 7);
    rodape.addLine({0, 0.5, r.largura(), 0});
    rodape.addLabel({0, 1, 40, 5}, QStringLiteral("P - Preenchido"));
    // Returns the current number and then advances it, so the pages of one property count 1, 2, 3
    // until the next heading sets the counter back to 1. The expression holds this object, which
    // must therefore outlive the rendering.
    rodape.addExpression({r.largura() - 40, 1, 40, 5}, [this]() -> QString { return QStringLiteral("Página: ") + QString::number(m_paginaImovel++); },
                         Qt::AlignRight | Qt::AlignVCenter);
    if (QR_LOC && QR_LOC->active()) {
        // The record number counts from 1 and moveTo from 0: on the third record this keeps 2. The
        // position is remembered because the loop moves the caller's own dataset.
        const int linha = QR_LOC->recNo() - 1;
        for (int i = 0; i < QR_LOC->recordCount(); ++i) {
            QR_LOC->moveTo(i);
            montaImovel(r);
        }
        // Puts the dataset back on the row where the caller had it; a negative value means there
        // was no current row to return to.
        if (linha >= 0)
            QR_LOC->moveTo(linha);
    }
    // Runs after all blocks and the footer are in place, and also when there was no active dataset
    // to print.
    r.liga();
}
