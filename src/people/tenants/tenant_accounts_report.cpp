/*
 * Lays out a printable table of accounts, one row per account, followed by three totals. The
 * constructor only builds the bands and registers callbacks; amounts are worked out when the
 * report calls them, so this object has to stay alive and in place while RR_REL is in use. For a
 * row, the report hands over an index, kept in m_linha, and then asks for the columns by key. The
 * account pointers are borrowed: they must be non-null and outlive the report.
 */
#include "people/tenants/tenant_accounts_report.h"

#include "core/accounts/account.h"
#include "core/dialogs/logo.h"
#include "people/tenants/tenant_details.h"
#include "platform/format/number_format.h"

namespace {

QString dinheiro(Currency valor)
{
    return formatCurr(QStringLiteral("#,##0.00"), valor);
}

} // namespace

TfrmRelContasInquilino::TfrmRelContasInquilino(std::vector<const clRegConta *> contas, QString nomePessoa)
    : m_contas(std::move(contas)), m_nomePessoa(std::move(nomePessoa))
{
    RR_REL.title = QStringLiteral("Contas do Inquilino");
    const double largura = 190;
    QFont titulo(QStringLiteral("Arial"), 12, QFont::Bold);
    QFont negrito(QStringLiteral("Arial"), 8, QFont::Bold);

    auto &cabecalho = RR_REL.addBand(report::BandType::PageHeader, 30);
    ImagemRelatorio logo;
    fgCarregaLogomarca(logo, 0);
    if (!logo.picture.isNull())
        cabecalho.addImage({0, 0, 30, 15}, logo.picture, logo.stretch);
    // The title runs from x 35 to 140 (190 - 85 = 105 wide) and the print time takes the last 50,
    // so they don't overlap. Starting at 35 also clears the 30-wide logo, which is left out when
    // no picture was loaded.
    cabecalho.addLabel({35, 2, largura - 85, 8}, QStringLiteral("CONTAS DO INQUILINO")).font = titulo;
    cabecalho.addSystem({largura - 50, 0, 50, 5}, report::SystemData::DateTime, QStringLiteral("Impresso em  "),
                        Qt::AlignRight | Qt::AlignVCenter);
    cabecalho.addExpression({0, 18, largura, 5}, [this]() -> QString { return QStringLiteral("Nome : ") + m_nomePessoa; }).font = negrito;

    struct Coluna { double x, w; const char *titulo; const char *campo; Qt::Alignment alinhamento; };
    // The campo texts are keys that the row callback below compares one by one; a key it doesn't
    // know prints blank. The last column ends at 163 + 27 = 190, the full width.
    const Coluna colunas[] = {
        {0, 14, "TÍTULO", "TITULO", Qt::AlignLeft},
        {16, 21, "VENCIMENTO", "VENCIMENTO", Qt::AlignLeft},
        {38, 46, "LANÇAMENTO", "LANCAMENTO", Qt::AlignLeft},
        {85, 22, "VL. PAGO", "VL_PAGO", Qt::AlignRight},
        {108, 22, "Vl. DEVIDO", "VL_DEVIDO", Qt::AlignRight},
        {132, 30, "SITUAÇÃO", "SITUACAO", Qt::AlignLeft},
        {163, 27, "PAGAMENTO", "PAGAMENTO", Qt::AlignLeft},
    };
    auto &titulos = RR_REL.addBand(report::BandType::ColumnHeader, 6);
    titulos.font = negrito;
    auto &detalhe = RR_REL.addBand(report::BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        titulos.addLabel({c.x, 0, c.w, 5}, QString::fromUtf8(c.titulo), c.alinhamento | Qt::AlignVCenter);
        detalhe.addField({c.x, 0, c.w, 5}, QLatin1String(c.campo), c.alinhamento | Qt::AlignVCenter);
    }
    titulos.addLine({0, 5.5, largura, 0});

    auto &resumo = RR_REL.addBand(report::BandType::Summary, 18);
    resumo.font = negrito;
    resumo.addLine({0, 0.5, largura, 0});
    // The balance is paid minus to pay: 300.00 paid against 450.00 to pay gives -150.00.
    const struct { double y; const char *rotulo; std::function<Currency()> valor; } totais[] = {
        {2, "TOTAL PAGO:", [this] { return TotalPago(); }},
        {7, "TOTAL A PAGAR:", [this] { return TotalAPagar(); }},
        {12, "SALDO:", [this] { return TotalPago() - TotalAPagar(); }},
    };
    for (const auto &t : totais) {
        resumo.addLabel({85, t.y, 45, 5}, QString::fromUtf8(t.rotulo), Qt::AlignRight | Qt::AlignVCenter);
        // The function is copied into the lambda because totais is gone once the constructor
        // returns.
        resumo.addExpression({132, t.y, 30, 5}, [f = t.valor] { return dinheiro(f()); }, Qt::AlignRight | Qt::AlignVCenter);
    }

    RR_REL.setRows(
        int(m_contas.size()), [this](int i) { m_linha = i; },
        [this](const QString &campo) -> QString {
            const clRegConta &c = *m_contas[size_t(m_linha)];
            // Account 42 prints as 0000042, seven digits, while the dialog's list pads to six.
            if (campo == QLatin1String("TITULO"))
                return QStringLiteral("%1").arg(c.Isn, 7, 10, QLatin1Char('0'));
            if (campo == QLatin1String("VENCIMENTO"))
                return c.DataVencimento.toString(QStringLiteral("dd/MM/yyyy"));
            if (campo == QLatin1String("LANCAMENTO"))
                return c.Descricao;
            if (campo == QLatin1String("VL_PAGO"))
                return dinheiro(ValorPago(c));
            if (campo == QLatin1String("VL_DEVIDO"))
                return dinheiro(c.ValorAtual);
            if (campo == QLatin1String("SITUACAO"))
                return fgSituacaoContaRelatorio(c.Quitacao);
            if (campo == QLatin1String("PAGAMENTO")) {
                const QDate pagamento = fgDataUltimoPagamento(c);
                return pagamento.isValid() ? pagamento.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
            }
            return {};
        });
}

// Adds PagoOriginal and PagoCorrecao only. The dialog's list also adds PagoJuros and PagoMulta, so
// the two amounts can differ for the same account.
Currency TfrmRelContasInquilino::ValorPago(const clRegConta &conta)
{
    return conta.PagoOriginal + conta.PagoCorrecao;
}

Currency TfrmRelContasInquilino::TotalPago() const
{
    Currency total;
    for (const clRegConta *c : m_contas)
        total = total + ValorPago(*c);
    return total;
}

// Sums ValorAtual, the value the VL_DEVIDO column prints, so the total agrees with the rows above
// it.
Currency TfrmRelContasInquilino::TotalAPagar() const
{
    Currency total;
    for (const clRegConta *c : m_contas)
        total = total + c->ValorAtual;
    return total;
}
