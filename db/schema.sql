-- SQLite schema of the tables and columns the delivery control module reads
-- and writes. It stands in for the suite's store when the module runs on its
-- own (demo database, tests, benchmarks); on SQL Server or Oracle the suite's
-- own definitions apply.
--
-- Type choices:
-- * Codes and number-like codes (branch, store, register, sale, ticket,
--   delivery, consumer...) are VARCHAR(n): TEXT affinity, so the zero-padded
--   text the screen sends (CDFILIAL '0001', CDLOJA '01', CDCAIXA '001',
--   CDVENDEDOR '0001', NRCOMANDA '0000001001') matches byte for byte and text
--   order is the order of the stored text. Never store them as numbers.
-- * Date-times are DATETIME and hold text 'yyyy-MM-dd HH:mm:ss.zzz' (local
--   time); the database layer turns that declared type into date-times and
--   strftime() reads the same text. "Not yet" is NULL, never ''.
-- * Amounts and quantities are DECIMAL(15,2) / DECIMAL(15,3). SQLite gives
--   them NUMERIC affinity: 12.50 is kept as 12.5, 10.00 may be kept as the
--   integer 10; readers take every amount as a floating-point number.
-- * Long texts (address reference, observations, notes) are VARCHAR(2000)
--   or TEXT; SQLite does not enforce lengths, the sizes document what the
--   suite's tables declare and what the data packets carry.
--
-- Every statement is idempotent (IF NOT EXISTS): applying the script to a
-- database that already has it changes nothing.

-- Geography ---------------------------------------------------------------

CREATE TABLE IF NOT EXISTS PAIS (
    CDPAIS          VARCHAR(4)  NOT NULL,
    NMPAIS          VARCHAR(30),
    PRIMARY KEY (CDPAIS)
);

CREATE TABLE IF NOT EXISTS ESTADO (
    CDPAIS          VARCHAR(4)  NOT NULL,
    SGESTADO        VARCHAR(2)  NOT NULL,
    NMESTADO        VARCHAR(30),
    PRIMARY KEY (CDPAIS, SGESTADO)
);

CREATE TABLE IF NOT EXISTS MUNICIPIO (
    CDPAIS          VARCHAR(4)  NOT NULL,
    SGESTADO        VARCHAR(2)  NOT NULL,
    CDMUNICIPIO     VARCHAR(7)  NOT NULL,
    NMMUNICIPIO     VARCHAR(30),
    PRIMARY KEY (CDPAIS, SGESTADO, CDMUNICIPIO)
);

CREATE TABLE IF NOT EXISTS REGIAOMUNI (
    CDPAIS          VARCHAR(4)  NOT NULL,
    SGESTADO        VARCHAR(2)  NOT NULL,
    CDMUNICIPIO     VARCHAR(7)  NOT NULL,
    CDREGIAOMUNI    VARCHAR(4)  NOT NULL,
    NMREGIAOMUNI    VARCHAR(50),
    PRIMARY KEY (CDPAIS, SGESTADO, CDMUNICIPIO, CDREGIAOMUNI)
);

CREATE TABLE IF NOT EXISTS BAIRRO (
    CDPAIS          VARCHAR(4)  NOT NULL,
    SGESTADO        VARCHAR(2)  NOT NULL,
    CDMUNICIPIO     VARCHAR(7)  NOT NULL,
    CDBAIRRO        VARCHAR(4)  NOT NULL,
    NMBAIRRO        VARCHAR(50),
    CDREGIAOMUNI    VARCHAR(4),
    PRIMARY KEY (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO)
);

-- Stores, registers, operators, couriers -----------------------------------

CREATE TABLE IF NOT EXISTS LOJA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDLOJA          VARCHAR(2)  NOT NULL,
    NMLOJA          VARCHAR(50),
    IDUTILLOGGI     VARCHAR(1)  DEFAULT 'N',
    CDURLWSLOGGI    VARCHAR(255),
    DSEMAILLOGGI    VARCHAR(100),
    CDAPIKEYLOGGI   VARCHAR(255),
    IDUTILINTROT    VARCHAR(1)  DEFAULT 'N',
    CDURLROT        VARCHAR(100),
    IDORDCONTENTR   VARCHAR(1)  DEFAULT 'N',
    PRIMARY KEY (CDFILIAL, CDLOJA)
);

CREATE TABLE IF NOT EXISTS CAIXA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    CDLOJA          VARCHAR(2)  NOT NULL,
    NMCAIXA         VARCHAR(30),
    IDFINPEDAUTDLV  VARCHAR(1)  DEFAULT 'N',
    IDSINCCAIXADLV  VARCHAR(1)  DEFAULT 'N',
    PRIMARY KEY (CDFILIAL, CDCAIXA)
);

CREATE TABLE IF NOT EXISTS OPERADOR (
    CDOPERADOR      VARCHAR(12) NOT NULL,
    NMOPERADOR      VARCHAR(50),
    CDSENHOPER      VARCHAR(20),
    IDOPERATIVO     VARCHAR(1)  DEFAULT 'A',
    PRIMARY KEY (CDOPERADOR)
);

-- Sellers; couriers are those linked to an operator. CDFILIAL NULL: a
-- courier that serves every branch.
CREATE TABLE IF NOT EXISTS VENDEDOR (
    CDVENDEDOR      VARCHAR(4)  NOT NULL,
    NMFANVEN        VARCHAR(50),
    NMRAZSOCVEN     VARCHAR(60),
    NRINSJURVEN     VARCHAR(20),
    CDOPERADOR      VARCHAR(12),
    CDFILIAL        VARCHAR(4),
    CDROTEIRIZADOR  VARCHAR(10),
    PRIMARY KEY (CDVENDEDOR)
);
CREATE INDEX IF NOT EXISTS IX_VENDEDOR_OPERADOR ON VENDEDOR (CDOPERADOR);

CREATE TABLE IF NOT EXISTS ENDEVENDE (
    CDVENDEDOR      VARCHAR(4)  NOT NULL,
    NRCELULARVEN    VARCHAR(20),
    NRTELEVEN       VARCHAR(20),
    NRTELRESIVEN    VARCHAR(20),
    PRIMARY KEY (CDVENDEDOR)
);

-- Consumers -----------------------------------------------------------------

CREATE TABLE IF NOT EXISTS CONSUMIDOR (
    CDCLIENTE       VARCHAR(21) NOT NULL,
    CDCONSUMIDOR    VARCHAR(21) NOT NULL,
    NMCONSUMIDOR    VARCHAR(50),
    NRTELECONS      VARCHAR(20),
    NRTELE2CONS     VARCHAR(20),
    NRCELULARCONS   VARCHAR(20),
    DSENDECONS      VARCHAR(50),
    NRENDECONS      VARCHAR(10),
    DSREFERENDECONS VARCHAR(250),
    NRCEPCONS       VARCHAR(8),
    SGESTADO        VARCHAR(2),
    NMQUADRANTE     VARCHAR(50),
    PRIMARY KEY (CDCLIENTE, CDCONSUMIDOR)
);
-- The consumer's name beside its key: the board reads nothing else of it.
CREATE INDEX IF NOT EXISTS IX_CONSUMIDOR_NOME ON CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR);

-- Receipt types -------------------------------------------------------------

-- IDTIPORECE: kind of receipt ('1' credit card, '2' debit card, '4' cash...).
CREATE TABLE IF NOT EXISTS TIPORECE (
    CDTIPORECE      VARCHAR(3)  NOT NULL,
    NMTIPORECE      VARCHAR(30),
    IDTIPORECE      VARCHAR(1),
    IDSOLNSUCREDDEB VARCHAR(1)  DEFAULT 'N',
    IDDESABTEF      VARCHAR(1)  DEFAULT 'N',
    PRIMARY KEY (CDTIPORECE)
);

CREATE TABLE IF NOT EXISTS INTEGRACAO (
    CDINTEGRACAO    VARCHAR(3)  NOT NULL,
    IDINTEGRACAO    VARCHAR(3),
    NMINTEGRACAO    VARCHAR(50),
    PRIMARY KEY (CDINTEGRACAO)
);

-- Receipt type of the suite mapped to the integration's own payment code.
CREATE TABLE IF NOT EXISTS TIPORECEINTE (
    CDINTEGRACAO    VARCHAR(3)  NOT NULL,
    CDTIPORECE      VARCHAR(3)  NOT NULL,
    CDTPRECEINTE    VARCHAR(10),
    PRIMARY KEY (CDINTEGRACAO, CDTIPORECE)
);

-- Restaurant sale, order ticket, sale -------------------------------------

CREATE TABLE IF NOT EXISTS VENDAREST (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRVENDAREST     VARCHAR(10) NOT NULL,
    CDLOJA          VARCHAR(2),
    CDVENDEDOR      VARCHAR(4),
    CDCLIENTE       VARCHAR(21),
    CDCONSUMIDOR    VARCHAR(21),
    DTHRABERMESA    DATETIME,
    PRIMARY KEY (CDFILIAL, NRVENDAREST)
);
CREATE INDEX IF NOT EXISTS IX_VENDAREST_CONSUMIDOR ON VENDAREST (CDCLIENTE, CDCONSUMIDOR);

-- Order ticket. IDSTCOMANDA: 'P' open, '5' with the courier, 'X' closed.
-- IDSITUPEDROT: NULL not sent to the routing platform, 'S' on it,
-- 'P' ready for pick-up, 'F' closed. IDORGCMDVENDA: origin of the order
-- (DLV_IFO, DLV_UBR, DLV_RAP... for marketplaces). Kept in the order of its
-- key (branch, restaurant sale, ticket), as a server keeps a clustered key:
-- a branch's tickets of a day lie together, not one to a page among every
-- branch's of a chain.
CREATE TABLE IF NOT EXISTS COMANDAVEN (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRVENDAREST     VARCHAR(10) NOT NULL,
    NRCOMANDA       VARCHAR(10) NOT NULL,
    CDLOJA          VARCHAR(2),
    DSCOMANDA       VARCHAR(50),
    IDSTCOMANDA     VARCHAR(1),
    CDPAIS          VARCHAR(4),
    SGESTADO        VARCHAR(2),
    CDMUNICIPIO     VARCHAR(7),
    CDBAIRRO        VARCHAR(4),
    DSBAIRRO        VARCHAR(50),
    NRENDECONSCOMAN VARCHAR(10),
    DSCONSUMIDOR    VARCHAR(50),
    NRCONTATOCON    VARCHAR(20),
    NRLATPEDIDO     VARCHAR(20),
    NRLONGPEDIDO    VARCHAR(20),
    IDORGCMDVENDA   VARCHAR(10),
    IDSITUPEDROT    VARCHAR(1),
    DTINCLUSAO      DATETIME,
    DTHRAGENDADA    DATETIME,
    DTSAIDACMD      DATETIME,
    DTCHEGACMD      DATETIME,
    PRIMARY KEY (CDFILIAL, NRVENDAREST, NRCOMANDA)
) WITHOUT ROWID;
-- The board: a sale's ticket by branch, order number and text, carrying
-- what the board reads of it (status, restaurant sale, address codes), so a
-- refresh reads no ticket rows: on a chain's store a branch's tickets lie one
-- to a page among the other branches' and would not stay in SQLite's page
-- cache from one refresh to the next.
CREATE INDEX IF NOT EXISTS IX_COMANDAVEN_QUADRO ON COMANDAVEN (CDFILIAL, NRCOMANDA, DSCOMANDA, IDSTCOMANDA, NRVENDAREST, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO);
-- Its first three columns were an index of their own.
DROP INDEX IF EXISTS IX_COMANDAVEN_COMANDA;
CREATE INDEX IF NOT EXISTS IX_COMANDAVEN_VENDAREST ON COMANDAVEN (NRVENDAREST);
-- An order number (with its branch) leads to its ticket and restaurant sale
-- without reading the branch's past tickets: the departure's restaurant-sale
-- lookup reads it alone, the payments of a closing and the integrations start
-- from it.
CREATE INDEX IF NOT EXISTS IX_COMANDAVEN_NRCOMANDA ON COMANDAVEN (NRCOMANDA, CDFILIAL, NRVENDAREST);
-- The branch's open tickets ('P', '5') among its closed ones: the board finds
-- them without reading the past ('X'), whichever side a server's planner
-- starts the board from.
CREATE INDEX IF NOT EXISTS IX_COMANDAVEN_ABERTA ON COMANDAVEN (CDFILIAL, IDSTCOMANDA);

CREATE TABLE IF NOT EXISTS ITCOMANDAVEN (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRVENDAREST     VARCHAR(10) NOT NULL,
    NRCOMANDA       VARCHAR(10) NOT NULL,
    NRPRODCOMVEN    VARCHAR(6)  NOT NULL,
    CDPRODUTO       VARCHAR(20),
    QTPRODCOMVEN    DECIMAL(15,3),
    VRPRECCOMVEN    DECIMAL(15,2),
    VRPRECCLCOMVEN  DECIMAL(15,2),
    VRDESCCOMVEN    DECIMAL(15,2) DEFAULT 0,
    VRACRCOMVEN     DECIMAL(15,2) DEFAULT 0,
    TXPRODCOMVEN    TEXT,
    IDSTPRCOMVEN    VARCHAR(1),
    PRIMARY KEY (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN)
);

-- Sale. IDSITUVENDA: 'O' open, 'F' finished, 'C' cancelled. The neighbourhood
-- text is kept in DSBAIRRO and NMBAIRRO alike: each dialect of the board
-- reads one of them when the ticket names no registered neighbourhood.
CREATE TABLE IF NOT EXISTS VENDA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRSEQVENDA      VARCHAR(10) NOT NULL,
    CDLOJA          VARCHAR(2),
    NRVENDAREST     VARCHAR(10),
    NRCOMANDAVND    VARCHAR(10),
    DSCOMANDAVND    VARCHAR(50),
    NRCOMANDAEXT    VARCHAR(50),
    IDORIGEMVENDA   VARCHAR(10),
    IDSITUVENDA     VARCHAR(1),
    IDIMPVENDA      VARCHAR(1),
    IDRETBALLOJA    VARCHAR(1),
    CDCLIENTE       VARCHAR(21),
    CDCONSUMIDOR    VARCHAR(21),
    CDOPERADOR      VARCHAR(12),
    CDVENDEDOR      VARCHAR(4),
    NRENTREGAPEDVND VARCHAR(10),
    DTABERTUR       DATETIME,
    DTVENDA         DATETIME,
    DTSAIDAVENDA    DATETIME,
    DTCHEGAVENDA    DATETIME,
    DTHRAGENDADA    DATETIME,
    CDPAIS          VARCHAR(4),
    SGESTADO        VARCHAR(2),
    CDMUNICIPIO     VARCHAR(7),
    CDBAIRRO        VARCHAR(4),
    DSBAIRRO        VARCHAR(50),
    NMBAIRRO        VARCHAR(50),
    DSENDECONSVENDA VARCHAR(50),
    DSCOMPLENDCOVEN VARCHAR(200),
    DSREFENDCONSVEN VARCHAR(2000),
    NRCEPCONSVENDA  VARCHAR(8),
    DSAREAATENDVEN  VARCHAR(50),
    DSOBSCOMANDA    VARCHAR(2000),
    IDTPEMISVEND    VARCHAR(1),
    NRCUPOMFIS      VARCHAR(10),
    NRNOTAFISCALCE  VARCHAR(10),
    VRTXSEVENDA     DECIMAL(15,2) DEFAULT 0,
    VRDESCVENDA     DECIMAL(15,2) DEFAULT 0,
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRSEQVENDA)
);
-- The board: open sales of one branch and store that have not come back,
-- with every column the board reads of them. Only the open sales are in it,
-- a few hundred a branch, so a refresh reads a handful of pages however many
-- sales the branch and the other branches have closed (on a chain's file a
-- branch's sales lie one to a page among the others' in the table). On
-- PostgreSQL, whose index entries are bounded, it leaves out the long
-- reference text (see PostgresSchema.cpp).
CREATE INDEX IF NOT EXISTS IX_VENDA_QUADRO_ABERTA ON VENDA (CDFILIAL, CDLOJA, NRCOMANDAVND, DSCOMANDAVND, CDCLIENTE, CDCONSUMIDOR, CDCAIXA, NRSEQVENDA, CDVENDEDOR, DTSAIDAVENDA, DTVENDA, SGESTADO, DSBAIRRO, DSENDECONSVENDA, DSCOMPLENDCOVEN, DSREFENDCONSVEN, DTCHEGAVENDA, IDSITUVENDA) WHERE IDSITUVENDA = 'O' AND DTCHEGAVENDA IS NULL;
-- It does the work of the index of all sales by these keys: the planner, told
-- that one gives a row per key, would take it and read each sale's row.
DROP INDEX IF EXISTS IX_VENDA_QUADRO;
CREATE INDEX IF NOT EXISTS IX_VENDA_ENTREGA ON VENDA (NRENTREGAPEDVND);
CREATE INDEX IF NOT EXISTS IX_VENDA_COMANDA ON VENDA (CDFILIAL, NRCOMANDAVND);
CREATE INDEX IF NOT EXISTS IX_VENDA_DSCOMANDA ON VENDA (CDFILIAL, DSCOMANDAVND);
CREATE INDEX IF NOT EXISTS IX_VENDA_VENDAREST ON VENDA (NRVENDAREST);
CREATE INDEX IF NOT EXISTS IX_VENDA_CONSUMIDOR ON VENDA (CDCLIENTE, CDCONSUMIDOR, NRSEQVENDA);
-- The slip's items: the customer's sale of a restaurant sale (a branch's
-- customer), not that number's sale in every branch.
CREATE INDEX IF NOT EXISTS IX_VENDA_CONSUMIDOR_VENDAREST ON VENDA (CDCLIENTE, CDCONSUMIDOR, NRVENDAREST);
-- The slip of a branch's order: the customer's sales of a restaurant sale of
-- that branch (its key is branch and number), however many branches the
-- customer has bought from.
CREATE INDEX IF NOT EXISTS IX_VENDA_FILIAL_VENDAREST ON VENDA (CDFILIAL, NRVENDAREST, CDCLIENTE, CDCONSUMIDOR);
-- The couriers' day-end report: the departures of one branch in a time range,
-- in the report's order and with what it reads of each, so that a day's
-- departures are read together and not a row per page of the table.
CREATE INDEX IF NOT EXISTS IX_VENDA_SAIDA_RELATORIO ON VENDA (CDFILIAL, DTSAIDAVENDA, CDCAIXA, NRSEQVENDA, CDLOJA, IDSITUVENDA, NRVENDAREST, NRCOMANDAVND, DSCOMANDAVND, DTCHEGAVENDA, CDVENDEDOR, NRENTREGAPEDVND, VRTXSEVENDA);
-- Its first two columns were an index of their own.
DROP INDEX IF EXISTS IX_VENDA_SAIDA;

-- Items of a sale and their observations ------------------------------------

CREATE TABLE IF NOT EXISTS PRODUTO (
    CDPRODUTO       VARCHAR(20) NOT NULL,
    NMPRODUTO       VARCHAR(100),
    SGUNIDADE       VARCHAR(3),
    PRIMARY KEY (CDPRODUTO)
);

CREATE TABLE IF NOT EXISTS ITEMVENDA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRSEQVENDA      VARCHAR(10) NOT NULL,
    NRSEQUITVEND    VARCHAR(6)  NOT NULL,
    NRSEQPRODCOMIT  VARCHAR(6),
    CDPRODUTO       VARCHAR(20),
    CDPRODPROMOCAO  VARCHAR(20),
    DSPRODUTOGEN    VARCHAR(100),
    QTPRODVEND      DECIMAL(15,3),
    VRUNITVEND      DECIMAL(15,2),
    VRDESITVEND     DECIMAL(15,2) DEFAULT 0,
    DSOBSPEDDIGITA  VARCHAR(2000),
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND)
);

-- Observation groups and texts; IDCONTROLAOBS 'O' marks the ones printed.
CREATE TABLE IF NOT EXISTS OCORRENCIA (
    CDGRPOCOR       VARCHAR(4)  NOT NULL,
    CDOCORR         VARCHAR(4)  NOT NULL,
    DSOCORR         VARCHAR(100),
    IDCONTROLAOBS   VARCHAR(1),
    PRIMARY KEY (CDGRPOCOR, CDOCORR)
);

CREATE TABLE IF NOT EXISTS OBSITEMVENDA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRSEQVENDA      VARCHAR(10) NOT NULL,
    NRSEQUITVEND    VARCHAR(6)  NOT NULL,
    CDGRPOCOR       VARCHAR(4)  NOT NULL,
    CDOCORR         VARCHAR(4)  NOT NULL,
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, CDGRPOCOR, CDOCORR)
);
CREATE INDEX IF NOT EXISTS IX_OBSITEMVENDA_ITEM ON OBSITEMVENDA (NRSEQVENDA, NRSEQUITVEND);

CREATE TABLE IF NOT EXISTS OBSITEMVENDAEST (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRSEQVENDA      VARCHAR(10) NOT NULL,
    NRSEQUITVEND    VARCHAR(6)  NOT NULL,
    CDGRPOCOR       VARCHAR(4)  NOT NULL,
    CDOCORR         VARCHAR(4)  NOT NULL,
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUITVEND, CDGRPOCOR, CDOCORR)
);
CREATE INDEX IF NOT EXISTS IX_OBSITEMVENDAEST_ITEM ON OBSITEMVENDAEST (NRSEQVENDA, NRSEQUITVEND);

-- Point-of-sale button screens (product groups that order the slip) ----------

CREATE TABLE IF NOT EXISTS CONFTELA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRCONFTELA      VARCHAR(4)  NOT NULL,
    DTINIVIGENCIA   DATETIME    NOT NULL,
    CDLOJA          VARCHAR(2),
    NMCONFTELA      VARCHAR(50),
    PRIMARY KEY (CDFILIAL, NRCONFTELA, DTINIVIGENCIA)
);

CREATE TABLE IF NOT EXISTS CONFTELACAIXA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRCONFTELA      VARCHAR(4)  NOT NULL,
    DTINIVIGENCIA   DATETIME    NOT NULL,
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRCONFTELA, DTINIVIGENCIA)
);

-- IDTPBUTTON '1' product button, '2' group button; a product button points
-- at its group through NRBUTTONAUX / NRPGCONFTAUX.
CREATE TABLE IF NOT EXISTS ITMENUCONFTE (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRCONFTELA      VARCHAR(4)  NOT NULL,
    NRPGCONFTELA    VARCHAR(3)  NOT NULL,
    NRBUTTON        VARCHAR(4)  NOT NULL,
    IDTPBUTTON      VARCHAR(1),
    IDTPBUTONAUX    VARCHAR(1),
    NRBUTTONAUX     VARCHAR(4),
    NRPGCONFTAUX    VARCHAR(3),
    DSBUTTON        VARCHAR(50),
    CDIDENTBUTON    VARCHAR(20),
    PRIMARY KEY (CDFILIAL, NRCONFTELA, NRPGCONFTELA, NRBUTTON)
);

-- Cash movements ------------------------------------------------------------

-- One payment ('E') or change given back ('S') of a sale; DTABERCAIX is the
-- opening of the register session, the sale's DTABERTUR.
CREATE TABLE IF NOT EXISTS MOVCAIXA (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    CDCAIXA         VARCHAR(3)  NOT NULL,
    NRSEQVENDA      VARCHAR(10) NOT NULL,
    NRSEQUMOVI      VARCHAR(6)  NOT NULL,
    DTABERCAIX      DATETIME,
    IDTIPOMOVIVE    VARCHAR(1),
    VRMOVIVEND      DECIMAL(15,2),
    CDTIPORECE      VARCHAR(3),
    CDCLIENTE       VARCHAR(21),
    CDNSUHOSTTEF    VARCHAR(20),
    PRIMARY KEY (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQUMOVI)
);

-- Cash movements taken by the delivery desk, per restaurant sale.
-- IDTIPOMOVIVEDLV: 'E' received, 'T' fee received, 'S' change given. In the
-- order of its key, as the tickets: a restaurant sale's movements together.
CREATE TABLE IF NOT EXISTS MOVCAIXADLV (
    CDFILIAL        VARCHAR(4)  NOT NULL,
    NRVENDAREST     VARCHAR(10) NOT NULL,
    NRSEQMOVDLV     VARCHAR(6)  NOT NULL,
    CDCLIENTE       VARCHAR(21),
    CDCONSUMIDOR    VARCHAR(21),
    CDTIPORECE      VARCHAR(3),
    IDTIPOMOVIVEDLV VARCHAR(1),
    VRMOVIVENDDLV   DECIMAL(15,2),
    PRIMARY KEY (CDFILIAL, NRVENDAREST, NRSEQMOVDLV)
) WITHOUT ROWID;

-- Next-code generator: the last number handed out per branch and kind.
CREATE TABLE IF NOT EXISTS PROXIMOCODIGO (CDFILIAL VARCHAR(4) NOT NULL, IDCODIGO VARCHAR(20) NOT NULL, NRULTIMOCODIGO INTEGER NOT NULL, PRIMARY KEY (CDFILIAL, IDCODIGO));
