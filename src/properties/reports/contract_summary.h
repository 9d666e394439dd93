#pragma once
// "RESUMO DE CONTRATO DE LOCAÇÃO": one page per property of the result tree with the
// property and its condominium, the administration contract and its owners, the IPTU, the
// rent contract, the tenants, the guarantors and the fire insurance.
//
//   TFrmrelresumocontratos r;
//   r.Imoveis = ...;                       // the top-level nodes of the result tree
//   r.Preview(dono);
//
// Seven loaders fill the page of a property, each with its own statement; the errors of
// the condominium, contract, tenant and guarantor loaders are logged and the page prints
// with what was filled.

#include "core/dialogs/logo.h"
#include "properties/reports/block_report.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

class clImovel;
class QTreeWidget;
class QWidget;

// The text of a person of the summary: name in upper case, CPF/CNPJ, address and phones
// with their contact names. Empty when the person has no row. A database error reaches
// the caller.
QString fgTextoPessoaResumo(int pesIsn);

class TFrmrelresumocontratos : public RelatorioDeBlocos
{
public:
    TFrmrelresumocontratos();
    ~TFrmrelresumocontratos();
    TFrmrelresumocontratos(const TFrmrelresumocontratos &) = delete;
    TFrmrelresumocontratos &operator=(const TFrmrelresumocontratos &) = delete;

    QList<const clImovel *> Imoveis;
    QDateTime Momento;

    // The values of one page, as the loaders leave them.
    struct Pagina
    {
        // IMOVEL
        QString codigo, admPor, tipo, endereco, complemento;
        QString cdmNome, cdmSindico, cdmFones, cdmValor, cdmUltimoPagamento;
        // CONTRATO DE LOCAÇÃO
        QString contrato, periodo, vencimento, carencia, ultimoPagamento, proximoReajuste, aluguel, pontualidade,
            multa, juros, instituicao;
        QStringList caucao;
        // SEGURO INCÊNDIO
        QString seguroVencimento, seguroUltimoPagamento, seguroValor;
        // CONTRATO DE ADMINISTRAÇÃO
        QString ctrAdm, taxaAdm, diaRepasse;
        QStringList proprietarios, inquilinos, fiadores;   // 9, 3 and 3 memos
        // IPTU
        QString inscricao, iptuValor, pagoAdm, prestaContas;
    };

    // The loaders, in the order they run for a property.
    void CarregaDadosImovel(const clImovel &imovel, Pagina &p);
    void CarregaDadosContrato(const clImovel &imovel, Pagina &p);
    void CarregaDadosContratoAdm(const clImovel &imovel, Pagina &p);
    void CarregaProprietarios(const clImovel &imovel, Pagina &p);
    void CarregaInquilinos(const clImovel &imovel, Pagina &p);
    void CarregaFiadores(const clImovel &imovel, Pagina &p);
    void CarregaDadosIptu(const clImovel &imovel, Pagina &p);
    // Every loader for the property.
    Pagina CarregaPagina(const clImovel &imovel);


private:
    void prepara(RelatorioBlocos &r) override;
    void montaPagina(RelatorioBlocos &r, const Pagina &p);
    ImagemRelatorio m_logo;
};

