/* The prescription store: dialect 1, default character set WIN1254.
   The pharmacy's own software reads these tables; names and meanings are fixed. */

CREATE GENERATOR RECETE;
CREATE GENERATOR DBVERSIYON;
SET GENERATOR DBVERSIYON TO 100;

CREATE TABLE RECETE (
  KAYNO          INTEGER NOT NULL,
  KURUM          INTEGER,
  RECTAR         DATE,
  ALISTAR        DATE,
  TCKIMLIKNO     VARCHAR(20),
  SICILNO        VARCHAR(20),
  KARNENO        VARCHAR(20),
  YAKKOD         VARCHAR(20),
  SAGKURKOD      VARCHAR(20),
  TESHIS         VARCHAR(20),
  OZELDURUM      VARCHAR(20),
  DOKDIPNO       VARCHAR(20),
  DOKTORSICIL    VARCHAR(20),
  DOKTORADSOYAD  VARCHAR(50),
  RECTIP         VARCHAR(1),
  ISLEMNO        VARCHAR(250),
  HASTAAD        VARCHAR(50),
  HASTASOYAD     VARCHAR(50),
  HASTAADSOYAD   VARCHAR(50),
  RECTUTAR       DOUBLE PRECISION,
  HKPTUTAR       DOUBLE PRECISION,
  ISKTUTAR       DOUBLE PRECISION,
  NETTUTAR       DOUBLE PRECISION,
  AKTAR          VARCHAR(1),
  SIL            VARCHAR(1),
  KAYTAR         DATE,
  CONSTRAINT PK_RECETE PRIMARY KEY (KAYNO)
);

/* The list window asks for one institution and one transfer state in the
   order of KAYNO: the engine walks this index from the first row on, where an
   index on (KURUM, AKTAR) alone has it mark every row of the group first. */
CREATE INDEX IX_RECETE_KURUM_AKTAR_KAYNO ON RECETE (KURUM, AKTAR, KAYNO);

/* Lines carry no reference to RECETE: the list window deletes the RECETE row
   before its lines, in one transaction. */
CREATE TABLE RECHAR (
  RECID    INTEGER NOT NULL,
  SIRA     INTEGER NOT NULL,
  BARKOD   VARCHAR(13),
  STOKADI  VARCHAR(50),
  MIKTAR   DOUBLE PRECISION,
  FIYAT    DOUBLE PRECISION,
  TUTAR    DOUBLE PRECISION,
  KADET    DOUBLE PRECISION,
  DOZU     DOUBLE PRECISION,
  HKPORAN  DOUBLE PRECISION,
  CONSTRAINT PK_RECHAR PRIMARY KEY (RECID, SIRA)
);

SET TERM ^ ;

/* Deletion records come without KAYNO; every row gets the time it was recorded. */
CREATE TRIGGER RECETE_BI FOR RECETE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.KAYNO IS NULL) THEN NEW.KAYNO = GEN_ID(RECETE, 1);
  IF (NEW.KAYTAR IS NULL) THEN NEW.KAYTAR = 'NOW';
END^

SET TERM ; ^
