#pragma once
// The CRM processes of the rent and sale module as the core uses them: finding the open
// process of a visitor, a contract or a property, and the process object that the key
// return opens for a visitor who wants to rent.
//
// The CRM module proper registers its own process class with fgRegistraFabricaCrm; until
// it does, clCRM below writes the process, its phase and its occurrences with the least
// the core relies on: the process row, the phase column and one TAB_ORM row per occurrence.
//
//   auto crm = fgCriaObjetoCrm();            // the registered class, or clCRM
//   crm->CLP_ISN = visitante; crm->CRM_TIP = crm::Locacao; ...
//   if (!crm->CriaProcesso()) ...            // the user has been told; the log has the line

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace crm {
// Process kinds (CRM_TIP).
inline constexpr int Captacao = 1;
inline constexpr int Locacao = 2;
inline constexpr int Rescisao = 3;
inline constexpr int Busca = 4;
// Process status (CRM_STA): 0 open.
inline constexpr int Aberto = 0;
// Occurrence kinds (ORM_TIP): a plain record or a commitment with a responsible person.
inline constexpr int Registro = 1;
inline constexpr int Compromisso = 2;
} // namespace crm

class Query;

// The silent cancellation of a step: its message is the run time's own text.
class OperacaoAbortada : public std::runtime_error
{
public:
    OperacaoAbortada() : std::runtime_error("Operation aborted") {}
};

// CRM_ISN of the first open process that matches, 0 when none.
//   kind 1 (acquisition): selector 1, the key text is a comma-separated list of visitor keys;
//     otherwise it is a property key;
//   kind 2 (rental): selector other than 0, a contract key; selector 0, a visitor key;
//   kind 3 (termination): a contract key;
//   any other kind: 0 without asking the database.
// Phase above 0 asks for that phase; phase 0 (and a negative phase of kinds 1 and 2) for a
// process without a phase; a negative phase of kind 3 for any phase. An error (a key text
// that is not a number among them) is shown and logged ("Erro verificando se existe
// processo ativo ..") and gives 0.
int fgLocalizaProcessoCrm(int tipo, int fase, const QString &chave, int seletor);

class clCRM
{
public:
    virtual ~clCRM();

    int CRM_ISN = 0;
    int PES_ISN = 0;          // who opened it
    int PES_ISN_RESP = 0;     // who is responsible
    int CLP_ISN = 0;          // visitor
    int PES_ISN_CLI = 0;      // client person
    int CON_ISN = 0;          // rent or sale contract
    int IMO_ISN = 0;          // property
    int CTA_ISN = 0;          // administration contract
    int CRM_TIP = 0;          // kind
    QDateTime CRM_DAT;        // opening date and time (the server date when not set)
    int CRM_STA = 0;
    int CRM_TIP_FASE = 0;     // phase; 0 none

    // Inserts the process (status open, keys below 1 as null) with its creation record,
    // and takes the new key. False after an error (shown and logged).
    virtual bool CriaProcesso();
    // Moves the process to a phase and records the change. False after an error.
    virtual bool MudaFase(int fase, const QString &texto, const QString &observacao = QString());
    // Records an occurrence of a type (TOC key): its text is `texto` + " para o processo Nº "
    // + the process number. A commitment (kind 2) asks whether to name a responsible user.
    // False after an error.
    virtual bool GeraOcorrencia(int tipoOcorrencia, const QString &texto, int modo, const QDateTime &data);

protected:
    // Inserts the process row under a new key, within the caller's transaction: `sql` takes
    // the key as :pCrmIsn and the opening date as :pData, `colunas` binds the other columns.
    // Then holds the key, the date (the server's day when none was set) and the open status.
    void insereProcesso(const QString &sql, const std::function<void(Query &)> &colunas);
};

// The process object of the CRM module in use: its own class once it registered a factory,
// else clCRM. An empty factory goes back to clCRM.
using FabricaCrm = std::function<std::unique_ptr<clCRM>()>;
void fgRegistraFabricaCrm(FabricaCrm fabrica);
std::unique_ptr<clCRM> fgCriaObjetoCrm();
