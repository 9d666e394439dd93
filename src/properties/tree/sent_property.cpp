/*
 * Converts between the property object of a tree node and the flat record a picker sends back.
 * fgCriaRegImo copies the fields and stores a composed address line; fgImovelDoRegistro rebuilds
 * an object from the separate fields, not from that line. Both copy values, so the results don't
 * depend on the source staying alive.
 */
#include "properties/tree/sent_property.h"

#include "core/nodes/node_classes.h"

// "Casa", "Rua", "das Flores", "10" and "Fundos" give "Casa - Rua. das Flores, 10 - Fundos". The
// comma is added even when the number is empty.
QString fgMontaEnderecoImovel(const QString &tipo, const QString &tipoLogradouro, const QString &logradouro,
                              const QString &numero, const QString &complemento)
{
    QString linha;
    if (!tipo.isEmpty())
        linha += tipo + QStringLiteral(" - ");
    if (!tipoLogradouro.isEmpty())
        linha += tipoLogradouro + QStringLiteral(". ");
    linha += logradouro + QStringLiteral(", ") + numero;
    if (!complemento.isEmpty())
        linha += QStringLiteral(" - ") + complemento;
    return linha;
}

std::unique_ptr<TRegImo> fgCriaRegImo(const clImovel &imovel)
{
    auto r = std::make_unique<TRegImo>();
    r->IsnImovel = imovel.Isn;
    r->DesTipo = imovel.TipoImovel;
    r->IsnTipo = imovel.Tipo;
    r->DesTipoAbreviada = imovel.TipoImovelAbreviado;
    r->Endereco = fgMontaEnderecoImovel(imovel.TipoImovel, imovel.TipoLogradouro, imovel.Logradouro, imovel.Numero,
                                        imovel.Complemento);
    r->TipoLogradouro = imovel.TipoLogradouro;
    r->Logradouro = imovel.Logradouro;
    r->Numero = imovel.Numero;
    r->Complemento = imovel.Complemento;
    r->Bairro = imovel.Bairro;
    r->IsnContratoAdm = imovel.ContratoAdm;
    r->IsnContrato = imovel.Contrato;
    r->Reservado = imovel.Reservado ? 1 : 0;
    r->Situacao = imovel.Status;
    return r;
}

// Properties of clImovel that the record doesn't carry, such as Suspenso or the prices, keep the
// defaults of a new object.
std::shared_ptr<clImovel> fgImovelDoRegistro(const TRegImo &registro)
{
    auto imovel = std::make_shared<clImovel>();
    imovel->Isn = registro.IsnImovel;
    imovel->Tipo = registro.IsnTipo;
    imovel->TipoImovel = registro.DesTipo;
    imovel->TipoImovelAbreviado = registro.DesTipoAbreviada;
    imovel->TipoLogradouro = registro.TipoLogradouro;
    imovel->Logradouro = registro.Logradouro;
    imovel->Numero = registro.Numero;
    imovel->Complemento = registro.Complemento;
    imovel->Bairro = registro.Bairro;
    imovel->ContratoAdm = registro.IsnContratoAdm;
    imovel->Contrato = registro.IsnContrato;
    // Mirrors the 1 or 0 written by fgCriaRegImo; another number reads as not reserved.
    imovel->Reservado = registro.Reservado == 1;
    imovel->Status = registro.Situacao;
    return imovel;
}
