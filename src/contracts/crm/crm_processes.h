#pragma once
// CRM processes of the rent and sale module: a process (TAB_CRM) follows one business case
// (acquisition, rental, termination, search) through its phases and gathers occurrences
// (TAB_ORM): plain records and commitments with a responsible user.
//
// clCRMContratos is the process class the core gets from fgCriaObjetoCrm() once
// fgRegistraProcessosCrm() ran (the contract module does it at start). clOcorCrm is one
// occurrence; TrataOcorrencia closes it and moves its process on.
//
// Every question of an operation (the responsible of a commitment, the termination's own
// question, the steps of TrataOcorrencia) is asked before its transaction starts, so no
// lock is held on the shared database while the user decides: the answers are gathered
// first and the writing uses them.
//
//   clCRMContratos processo;
//   processo.CON_ISN = contrato; processo.CRM_TIP = crm::Rescisao; ...
//   if (!processo.CriaProcesso()) ...       // the user has been told; the log has the line

#include "core/neighbours/crm.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class Query;
class QWidget;

namespace crm {
// Process status (CRM_STA) besides Aberto.
inline constexpr int Pendente = 1;
inline constexpr int Encerrado = 2;
inline constexpr int Cancelado = 3;
// Occurrence status (ORM_STA).
inline constexpr int OcorrenciaAberta = 0;
inline constexpr int OcorrenciaAtendida = 1;
inline constexpr int OcorrenciaCancelada = 2;
} // namespace crm

// The text of a phase (CRM_TIP_FASE); "" for a phase without one.
QString fgPegaDescricaoFaseCrm(int fase);
// CRM_TIP of the process; 0 when there is none or after an error (shown and logged).
int fgPegaTipoProcessoCrm(int crmIsn);
// ORM_ISN of the first occurrence of that type in the process, its ORM_STA in `status`; 0
// when none or after an error (shown).
int fgLocalizaOcorrenciaCrm(int crmIsn, int tipoOcorrencia, int &status);

// An occurrence a phase change writes.
struct OcorrenciaDaFase
{
    int tipo = 0;      // TOC_ISN
    QString texto;
    int modo = 0;      // crm::Registro or crm::Compromisso
};

class clCRMContratos : public clCRM
{
public:
    QString DescricaoTipo;
    QDateTime CRM_DAT_ENC;
    QString DescricaoStatus;
    QString DescricaoFase;
    // Termination: 0 the tenant gives the property back of his own will, 1 not.
    int DevolucaoEspontanea = 0;
    // The visitor's name, the contract's code or " ", by kind and phase.
    QString Descricao;
    // The window the person picker opens over (the active window when none).
    QWidget *Dono = nullptr;

    // Inserts the process with its creation record; a termination asks first whether the
    // tenant returns the property of his own will and goes at once to phase 16.
    bool CriaProcesso() override;
    // Fills the object from the row of that key; a missing row leaves it as it was.
    bool CarregaProcesso(int crmIsn);
    // Fills the object from the current row of a query over TAB_CRM.
    void CarregaProcessoQuery(Query &q);
    // Writes the opener, the responsible, the kind, status open and the five keys.
    bool AlteraProcesso();
    // Moves the process to the phase and writes the phase's follow-up occurrences.
    bool MudaFase(int fase, const QString &texto, const QString &observacao = QString()) override;
    // Records an occurrence: `texto` + " para o processo Nº " + the key in 8 digits, dated
    // `data` at the current time of day. A commitment asks who answers for it.
    bool GeraOcorrencia(int tipoOcorrencia, const QString &texto, int modo, const QDateTime &data) override;
    // Closes the process (status 2, closing date) with its closing record.
    bool EncerraProcesso();
    // Points the process to an administration contract.
    bool VinculaContratoAdm(int ctaIsn);

    // The occurrences a change to `fase` writes for this kind of process, in order.
    std::vector<OcorrenciaDaFase> OcorrenciasDaFase(int fase, const QString &texto, const QString &observacao) const;

    // Asks, now, who answers for each commitment that the next operation will write (in the
    // order it writes them); the operation then takes the answers instead of asking. True
    // when this call gathered them (the caller ends them with DescartaResponsaveis); false
    // when an enclosing operation already did, whose answers stand.
    bool AntecipaResponsaveis(const QStringList &compromissos);
    void DescartaResponsaveis();

private:
    int PerguntaResponsavel(const QString &texto);
    int ResponsavelDoCompromisso(const QString &texto);

    bool m_antecipado = false;
    std::deque<int> m_responsaveis;
};

class clOcorCrm
{
public:
    int ORM_ISN = 0;
    int CRM_ISN = 0;
    int PES_ISN = 0;          // author: the logged-in user
    int PES_ISN_RESP = 0;     // responsible
    int TOC_ISN = 0;          // type
    QString TOC_DES;
    int ORM_STA = 0;
    QString DescricaoStatus;  // "Aberto/Pendente", "Atendida", "Cancelada"; "" for a record
    int ORM_TIP = 0;          // 1 record, 2 commitment
    QString DescricaoTipo;    // "Registro Simples", "Compromisso"
    QDateTime ORM_DAT;
    QDateTime ORM_DAT_ENC;
    QDateTime ORM_DAT_COMP;
    QString ORM_DES;
    QString ORM_DES_EXT;
    QString ORM_DES_EXT_2;
    QString ORM_DES_PAR;
    QString ORM_DES_PAR_EXT;
    QString ORM_DES_PAR_EXT_2;
    int ORM_TIP_CONF = 0;

    // Fills the object from the row of that key (with its type's text).
    bool CarregaOcorrencia(int ormIsn);
    void CarregaOcorrenciaQuery(Query &q);
    // Inserts the object under a new key, which it takes.
    bool IncluiOcorrencia();
    // Writes every column of the object to its row.
    bool AlteraOcorrencia();
    // Closes the occurrence and moves its process on (the questions by kind of process and
    // type of occurrence come first, then one transaction). With `solicitaParecer` the
    // user's opinion is asked first. False after an error (shown and logged).
    bool TrataOcorrencia(bool solicitaParecer, QWidget *dono = nullptr);
};

// The wizard's hook when the clients of contract `isnContrato` are saved: links the open
// rental process in phase 11 of one of the visitors (comma-separated CLP_ISN list), or
// offers to open one for the contract. False after an error (shown and logged).
bool TrataProcessoCRM(const QString &visitantes, int isnContrato);

// Makes clCRMContratos the process class of fgCriaObjetoCrm().
void fgRegistraProcessosCrm();
