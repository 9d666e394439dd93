#pragma once
// Loading many accounts in one run. A long read-only run (the receivables and payables
// extracts load every account of a window) opens a LoteContas around its loop and keeps
// calling clRegConta::CarregaConta key by key, as before. While the batch lives:
//
//  - the accounts it was given are read a block at a time, then their live payment parts,
//    contract units and advance-reference rules for the whole block, in a handful of
//    statements instead of a dozen for each account;
//  - the entry types, people, result centres, contracts, administration contracts and
//    condominium discounts the accounts point to are read once each;
//  - the agency's holidays are read once;
//  - an index factor computed for an account is kept for the next account with the same
//    index, periodicity, correction start, due date and contract;
//  - the rent bases of the block's IRRF accounts are found by a narrow read of their
//    contracts' accounts (keys, due dates and entry types only), and only the matching
//    rows are then read whole.
//
// The values are the ones the account-by-account path gives: the same rows, the same
// choices among them, only fewer statements. Therefore the batch is for runs that do not
// change accounts, payments, contracts, holidays or index quotes while it lives; a run that
// writes them loads account by account. Batches do not nest: only the outermost counts.

#include "core/accounts/account.h"
#include "core/accounts/account_row.h"
#include "core/contracts/index_correction.h"
#include "platform/db/query.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

// What the load of an account reads besides its own row. The account-by-account path
// fills it with the engine's look-ups; a batch with its block reads.
struct DadosRelacionadosConta
{
    QString nomePessoa;                  // PES_NOM
    QString descricaoCentro;             // CRS_DES
    QString descricaoTipo;               // TPL_DES
    int tipoParcela = 0;                 // TPL_TIP
    bool referenciaAntecipada = false;   // TAB_RPE of the contract and entry type, RPE_TIP_ANT 1
    bool temContrato = false;            // TAB_CON has the contract
    Currency contratoJuros;              // CON_VAL_JUR
    Currency contratoMulta;              // CON_VAL_MUL
    QString nomeContrato;                // CON_NOM
    int diaCarencia = 0;                 // CON_NUM_DIA_CAR
    int diasCarencia = 0;                // CON_QTD_DIA_CAR
    int tipoContrato = 0;                // TCN_ISN
    Currency descontoUnidade;            // UNC_VAL_DES_PON of the contract's unit of the property
    Currency descontoCondominio;         // CDM_VAL_DES_PONT of the property's condominium
    QString descricaoContratoAdm;        // CTA_DES
    int diaContratoAdm = 0;              // CTA_NUM_DIA
};

class LoteContas
{
public:
    // `chaves`: the accounts the run will load, in the order it will ask for them (keys
    // outside the list load account by account). With `comComplementos` each block's read
    // also brings what the account extracts write of an account besides its load
    // (complemento()).
    explicit LoteContas(const QVector<int> &chaves = {}, bool comComplementos = false);
    ~LoteContas();
    LoteContas(const LoteContas &) = delete;
    LoteContas &operator=(const LoteContas &) = delete;

    // The batch in force, or nullptr.
    static LoteContas *ativo();

    // Accounts in a block read (the last block may be shorter): every key is a parameter,
    // and SQL Server takes at most 2100 of them in one statement.
    static constexpr int kTamanhoBloco = 2000;
    // Keys bound in one statement: the engine looks each parameter name up among those
    // before it while preparing, so a statement's preparation grows with the square of its
    // keys; a block's keys go in a few statements of this many.
    static constexpr int kChavesPorConsulta = 500;

    struct ContaLida
    {
        RegistroConta registro;
        DadosRelacionadosConta dados;
        std::vector<clRegParcelaPagamento> pagamentos;
    };
    // The account as its block read it (reading the block when it is not in memory);
    // nullptr when the key is not in the batch or has no row.
    const ContaLida *conta(int ccoIsn);

    // The CPF/CNPJ of the account's person (PES_NUM_CPF_CGC), the number of its receipt
    // (REP_NUM), read in the statement of the account's own row, and the latest payment
    // date of its payment parts in force, from the block's read of the parts; each as the
    // database gave it (null when there is none).
    struct ComplementoConta
    {
        Field cpfCnpj;
        Field recibo;
        Field ultimoPagamento;
    };
    // The account's complements (reading its block when it is not in memory); nullptr when
    // the batch was opened without them, the key is not in the batch or has no row.
    const ComplementoConta *complemento(int ccoIsn);

    // The next business day (the date itself when it is one), from the holidays read once.
    QDate proximoDiaUtil(const QDate &data);
    // The index factor, kept after the first success for the same arguments.
    bool fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                       double &fator);

    // An account of an IRRF account's rent base (income_tax.cpp), with the re-presentation
    // date of its receipt.
    struct ContaBaseIrrf
    {
        RegistroConta registro;
        QDate reapresentacao;   // REP_DAT_REPR
    };
    // The rent base rows of the IRRF account `irrf` (its contract, property, person and due
    // date; instalment-kind entries other than IRRF, not renegotiated; by key), when its
    // contract's accounts were read with the block that holds an IRRF account of that
    // contract; nullptr when they were not (the caller then reads them itself).
    const QVector<ContaBaseIrrf> *baseIrrf(const RegistroConta &irrf) const;

private:
    void leBloco(int bloco);
    // Keeps `data` as the account's last payment when it is later than the one kept; an
    // account whose date cannot be read goes into `ilegiveis`.
    void anotaPagamento(int ccoIsn, const Field &data, QSet<int> &ilegiveis);
    // The block of the key, read when it is not the one in memory; -1 outside the batch.
    int blocoDe(int ccoIsn);
    void completaCadastros(const QVector<RegistroConta> &registros);
    void leBasesIrrf();

    struct Contrato
    {
        Currency juros, multa;
        QString nome;
        int diaCarencia = 0, diasCarencia = 0, tipo = 0;
    };
    struct TipoLancamento
    {
        QString descricao;
        int tipo = 0;
    };
    struct ContratoAdm
    {
        QString descricao;
        int dia = 0;
    };

    CacheCotacoes m_cotacoes;            // index quotes read once for the whole batch
    QVector<int> m_chaves;
    QHash<int, int> m_posicao;           // key -> position in m_chaves
    int m_bloco = -1;                    // block in memory
    QHash<int, ContaLida> m_contas;      // accounts of the block in memory
    bool m_comComplementos = false;
    QHash<int, ComplementoConta> m_complementos;   // of every row of the block in memory
    // The registries the accounts point to, read once for the batch; a key without a row
    // is kept too (as an empty name, or as no contract).
    QHash<int, QString> m_pessoas;
    QHash<int, QString> m_centros;
    QHash<int, TipoLancamento> m_tipos;
    QHash<int, std::optional<Contrato>> m_contratos;
    QHash<int, ContratoAdm> m_contratosAdm;
    QHash<int, int> m_condominioImovel;
    QHash<int, Currency> m_descontoCondominio;
    bool m_feriadosLidos = false;
    QSet<QDate> m_feriados;
    QHash<QString, double> m_fatores;
    // The rent bases of the IRRF accounts, by contract, property, person and due date.
    struct ChaveBaseIrrf
    {
        int contrato = 0, imovel = 0, pessoa = 0;
        qint64 dia = 0;   // Julian day of the due date
        bool operator==(const ChaveBaseIrrf &o) const
        {
            return contrato == o.contrato && imovel == o.imovel && pessoa == o.pessoa && dia == o.dia;
        }
        friend size_t qHash(const ChaveBaseIrrf &c, size_t seed = 0)
        {
            return qHashMulti(seed, c.contrato, c.imovel, c.pessoa, c.dia);
        }
    };
    // The keys of the base accounts of every contract read so far (each contract's accounts
    // are read once for the batch, however many blocks hold its IRRF accounts), and the
    // contracts left to the single statement because a row of theirs could not be read.
    QSet<int> m_contratosLidosIrrf;
    QSet<int> m_contratosSemLoteIrrf;
    QHash<ChaveBaseIrrf, QVector<int>> m_chavesBasesIrrf;
    // The block's IRRF accounts: the contracts whose bases the batch answers, and the base
    // rows read whole.
    QSet<int> m_contratosIrrf;
    QHash<ChaveBaseIrrf, QVector<ContaBaseIrrf>> m_basesIrrf;
    bool m_emVigor = false;              // false for a batch opened inside another
};

// The engine's access to what a batch keeps: the batch's answer while one is in force,
// else the routine itself.
namespace conta_cache {
QDate proximoDiaUtil(const QDate &data);
bool fatorCorrecao(int indIsn, int periodicidade, const QDate &inicio, const QDate &vencimento, int conIsn,
                   double &fator);
} // namespace conta_cache
