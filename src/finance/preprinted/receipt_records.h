#pragma once
// A collection receipt held in memory, as a receipt list hands it to the pre-printed
// printing, and the four routines that complete and check it. No window of this program
// builds receipt lists: the printing's receipt mode takes records its caller filled.

#include "platform/money/currency.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class clRegConta;

struct TRegRecibo
{
    int Numero = 0;              // REP_NUM
    int Tipo = 0;                // receipt type; 4 single account
    int Isn = 0;                 // REP_ISN
    int Pessoa = 0;              // PES_ISN of the payer (the holder)
    QString NomeTitular;
    QString DocumentoTitular;    // CPF/CNPJ text of the holder
    QString NomeProprietario;    // filled by fgCarregaContratoAdministracao
    QString DocumentoProprietario;
    int Status = 0;              // REP_STA: 4 cancelled, 5 paid
    bool Bloqueado = false;
    int Imovel = 0;              // IMO_ISN
    int Contrato = 0;            // CON_ISN
    int TipoEndereco = 0;        // CON_TIP_END_COB, filled by fgCarregaTipoEnderecoCobranca
    // The collection address.
    QString Endereco;            // the whole line
    QString Logradouro;          // street type + "." + street
    QString NumeroEndereco;
    QString Complemento;
    QString Bairro;
    QString Cep;                 // "99999-999"
    QString Cidade;
    QString Uf;
    // The property's address (address kind 2).
    QString LogradouroImovel;
    QString NumeroImovel;
    QString ComplementoImovel;
    QString BairroImovel;
    // Amounts printed on the receipt.
    Currency Total;
    Currency Desconto;
    Currency JurosDia;
    Currency Multa;
    Currency AluguelBase;
    Currency TotalCorrigido;
    Currency TotalJuros;
    // Amounts and date compared by fgConfereValoresRecibo.
    Currency ValorReajuste;
    QDate DataReajuste;
    Currency ValorCobranca;
    Currency ValorAPagar;
    QDate Vencimento;
    QDate Carencia;              // the last day of grace
    std::vector<std::shared_ptr<clRegConta>> Contas;
};

// CON_TIP_END_COB of the contract of the receipt's accounts (0 when none or null).
void fgCarregaTipoEnderecoCobranca(TRegRecibo &recibo);
// The collection address of the receipt's address kind (1 payer, 2 property, 3 payer's
// employer, 4 representative of the legal-person holder, 5 the contract's correspondence
// address). A kind whose row is missing changes nothing, but kind 4 always sets the
// district.
void fgCarregaEnderecoCobranca(TRegRecibo &recibo);
// The owner with the greatest share of the property's administration contract at the due
// date, with " E OUTRO(S)" when there are more owners.
void fgCarregaContratoAdministracao(TRegRecibo &recibo);
// Whether the receipt's amounts agree (a cancelled or paid receipt always does).
bool fgConfereValoresRecibo(const TRegRecibo &recibo);

// The postal code as the receipts print it: left-padded with "0" to 8, "99999-999".
QString fgFormataCepRecibo(const QString &cep);
