#pragma once
// The statement of the property search: the filters of its twelve pages in, the lines of
// one SELECT on TAB_IMO and the values of its named parameters out. Nothing here reads the
// window or the database, so every filter can be checked on its own.
//
//   FiltrosImoveis f;                          // every filter at "no filter"
//   f.alugado = true; f.suspensos = true;      // the situation boxes and "Visualizar ..."
//   f.logradouro = QStringLiteral("SÃO%");     // the typed text, matched literally
//   ConsultaImoveis c;
//   if (fgMontaConsultaImoveis(f, c)) {       // false: the user has been told why
//       QR_LOC.sql(c.linhas.join('\n'));
//       c.aplicaParametros(QR_LOC);
//       QR_LOC.open();
//   }
//
// Joins are inserted before the WHERE line, conditions appended to the WHERE section, in
// the order of the filters; the ORDER BY line ends the statement. Every value the user
// typed or chose reaches the engine as a bound parameter.

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DataSet;
class Query;

// The events of "Considerar Eventos", in the order of rdgOcorrencias.
enum class EventoImovel {
    Nenhum = -1,
    Alugados = 0,
    Vistoriados,
    Devolvidos,
    Contratados,
    Retirados,
    Renegociados,
    Renovados,
    Suspensos,
};

// What the twelve filter pages hold. Combo keys are those of fgPegaChaveCombo (-1: the first
// item, no filter); the "< TODOS >" edits give their Tag (0: no filter); texts are as typed
// (blank: no filter); dates are null when the edit is blank.
struct FiltrosImoveis
{
    QString restricao;                 // the caller's fixed condition (RestricaoConsulta)

    // "por Localização"
    int paisIsn = -1;
    int estadoIsn = -1;
    int localIsn = -1;
    int bairroIsn = -1;
    QString tipoLogradouro;            // the item text; empty for "< Todos >"
    QString logradouro;
    QString cep;                       // the eight digits, blank for none
    QString numero;

    // "Empreendimento"
    int empresaIsn = -1;
    int empreendimentoIsn = -1;

    // "por Pessoa" and "por Contratos"
    int proprietarioIsn = 0;
    int inquilinoIsn = 0;
    int fiadorIsn = 0;
    int filialIsn = -1;
    int gerenteIsn = -1;
    int captadorIsn = 0;
    int contratoLocacaoIsn = 0;
    int contratoAdministracaoIsn = 0;

    // "por Situação" (all ticked at start) and "Visualizar Imóveis suspensos"
    bool alugado = true;
    bool aVistoriar = true;
    bool naoContratado = true;
    bool devolvido = true;
    bool disponivelAluguel = true;
    bool participacao = true;
    bool suspensos = false;

    // "por Valores": texts as typed ("1.250,00")
    QString areaInicial;
    QString areaFinal;
    QString aluguelInicial;
    QString aluguelFinal;

    // "Ocorrências"
    EventoImovel evento = EventoImovel::Nenhum;   // only when "Considerar Eventos" is ticked
    QDate eventoInicio;
    QDate eventoFim;
    int tipoOcorrenciaIsn = -1;
    QDate ocorrenciaInicio;
    QDate ocorrenciaFim;

    // "IPTU"
    bool debitoProprietario = false;
    int tipoDebitoProprietario = 0;    // 0 "Todos", 1 "Não debitar" ... 4 "Parcelado s/desconto"
    bool debitoInquilino = false;
    int tipoDebitoInquilino = 0;
    bool pgtoAdm = false;
    bool garantido = false;
    bool repasse = false;
    bool naoPagosAdm = false;
    QString inscricao;
    QDate iptuInicio;
    QDate iptuFim;
    bool ordenarInscricao = false;
    bool semInscricao = false;

    // "Condominio"
    int condominioIsn = -1;
    int controladoAdm = 0;             // 0 "Todos", 1 "Sim", 2 "Não"
    int pagoAdm = 0;
    int prestaContasProprietario = 0;
    QString diaVencimento1;
    QString diaVencimento2;
    QString valorCondominio1;
    QString valorCondominio2;
    QDate verificacaoInicio;
    QDate verificacaoFim;
    QDate lancamentoInicio;
    QDate lancamentoFim;
    int tipoLancamentoCondominio = 0;  // PR2_COD_COND: 0 turns "Condominino lançado entre" off

    // "Datas"
    QDate vencimentoAluguelInicio;
    QDate vencimentoAluguelFim;

    // "Diversos" and "Diversos 2"
    int finalidadeIsn = -1;
    int tipoIsn = -1;
    int grupoIsn = 0;                  // edCondominio's Tag
    QString codigos;                   // the interval text, "1-5;8"
    bool reservados = false;
    QString numeroReserva;
    QString codigoEspecial;
    QString diasDesocupado;
    int filialAdmIsn = -1;             // 0 "MATRIZ"
    bool destaque = false;
    bool destaquePrimeiraPagina = false;
    bool destaqueZap = false;
    bool destaquePovo = false;
    bool destaqueVivaReal = false;
    bool publicaImovelWeb = false;
    bool publicaVivaReal = false;
    bool publicaZap = false;
    bool publicaPovo = false;
    bool semFotosDestaque = false;
    bool anuncios = false;
    QString taxaAdm1;
    QString taxaAdm2;
    QString letraInicial;
    QString letraFinal;

    // The current local date and time, for the reservations still valid.
    QDateTime agora;
};

// The statement and its values.
struct ConsultaImoveis
{
    QStringList linhas;
    QVector<QPair<QString, QVariant>> valores;

    QString sql() const { return linhas.join(QLatin1Char('\n')); }
    // The value bound to a parameter (null QVariant when there is none).
    QVariant valor(const QString &nome) const;
    void aplicaParametros(DataSet &consulta) const;
    void aplicaParametros(Query &consulta) const;
};

// The base statement: its lines, one of them the word WHERE.
QStringList fgSqlBaseImoveis();

// Builds the statement. False when the filters cannot be searched: an event without its
// period ("Informe o período da ocorrência !!"), an invalid code interval, a value that is
// no number; the user has been told, and `consulta` must not be run.
bool fgMontaConsultaImoveis(const FiltrosImoveis &filtros, ConsultaImoveis &consulta);

// The calculated fields of a result row (InscIPTU, PgtoAdm, Endereco, Status), declared on
// the data set by fgDeclaraCamposCalculadosImoveis and filled by its onCalcFields.
void fgDeclaraCamposCalculadosImoveis(DataSet &consulta);
void fgCalculaCamposImovel(DataSet &consulta);
