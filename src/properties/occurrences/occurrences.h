#pragma once
// A property's occurrences (TAB_OIM): dated notes kept per property, each a simple record,
// a request, an appointment addressed to an employee or a condominium check, with its
// status, the type of TAB_TOI and the opinion recorded when it is cancelled or closed.
// Descriptions and opinions are kept in two columns of 255 characters: the first 255 and
// the rest.
//
//   TOcorrenciaImovel o;
//   if (o.CarregaOcorrencia(oimIsn)) {
//       o.Parecer1 = parecer;
//       o.DataCancelamento = fgPegaDataServidor().startOfDay();
//       o.EncerraOcorrencia();
//   }

#include <QDateTime>
#include <QString>

class Query;

namespace situacao_ocorrencia {
inline constexpr int Pendente = 0;
inline constexpr int Cancelada = 1;
inline constexpr int Encerrada = 2;
inline constexpr int Registrada = 3;
} // namespace situacao_ocorrencia

namespace natureza_ocorrencia {
inline constexpr int RegistroSimples = 0;
inline constexpr int Solicitacao = 1;
inline constexpr int Compromisso = 2;
inline constexpr int VerificacaoCondominio = 3;
} // namespace natureza_ocorrencia

// The events an ended occurrence writes for its property.
inline constexpr int kEventoCancelamentoOcorrencia = 1010;
inline constexpr int kEventoEncerramentoOcorrencia = 1011;

// The characters one description column holds; a text is kept as its first 255 and the rest.
inline constexpr int kTamanhoColunaOcorrencia = 255;
// The most characters a description or opinion may have: both columns full.
inline constexpr int kTamanhoTextoOcorrencia = 2 * kTamanhoColunaOcorrencia;

class TOcorrenciaImovel
{
public:
    int Isn = -1;                 // OIM_ISN; -1 while new
    int Imovel = 0;               // IMO_ISN
    QDateTime Data;               // OIM_DAT
    int Cadastrante = 0;          // PES_ISN: who registered it
    int Responsavel = 0;          // PES_ISN_RESP: recipient or responsible person (0: none)
    QString Descricao1;           // OIM_DES_001
    QString Descricao2;           // OIM_DES_002
    int Situacao = situacao_ocorrencia::Pendente;   // OIM_STA
    int Natureza = natureza_ocorrencia::RegistroSimples;   // OIM_TIP
    QString Parecer1;             // OIM_DES_PAR_001
    QString Parecer2;             // OIM_DES_PAR_002
    int TipoConfirmacao = 0;      // OIM_TIP_CNF
    QDateTime DataCancelamento;   // OIM_DAT_CANC (invalid: none)
    int TipoOcorrencia = 0;       // TOI_ISN (0: none)
    QString DescTipoOcorrencia;   // TOI_DES

    // The names of the people the list shows (read with the occurrence).
    QString NomeResponsavel;
    QString NomeCadastrante;

    // The whole description and opinion, and both set from one text (255 + the rest).
    QString Descricao() const { return Descricao1 + Descricao2; }
    QString Parecer() const { return Parecer1 + Parecer2; }
    void DefineDescricao(const QString &texto);
    void DefineParecer(const QString &texto);

    // Reads the occurrence of that key with its type; false (logged) when it cannot.
    bool CarregaOcorrencia(int oimIsn);
    // Every field from a row of TAB_OIM joined with TAB_TOI (and the names, when the row has them).
    void PreencheAtributos(const Query &linha);
    // Appends the occurrence under a new key, kept in Isn. False after the log line and the
    // box.
    bool InsereOcorrencia();
    // Writes every field over the stored row. False after the log line and the box.
    bool AlteraOcorrencia();
    // Status 1 or 2 with the event of the property (1010 or 1011), in one transaction.
    bool CancelaOcorrencia();
    bool EncerraOcorrencia();
    // Deletes the row. False after the log line.
    bool ExcluiOcorrencia();

    static QString DescreveSituacao(int situacao);
    static QString DescreveNatureza(int natureza);

private:
    void GravaAlteracao();
    bool Finaliza(int situacao, int evento, const QString &historico);
};

// The property's occurrences with their types and people, newest first (rows that cannot
// be read are left out). Database errors reach the caller.
QList<TOcorrenciaImovel> fgCarregaOcorrenciasImovel(int imoIsn);
