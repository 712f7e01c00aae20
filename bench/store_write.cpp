// store-write: one captured prescription (its RECETE row and ten RECHAR rows)
// written the way the capture writes it, through the store's routines on the
// embedded engine, against the same rows written with bare Firebird client
// calls. Both sides work on a fresh store database with forced writes, so the
// commits' waits for the disk are part of what is measured, and both go the
// way the program's local form goes: the embedded engine in its shared mode,
// with Kavlora's Firebird configuration and lock folder.
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <firebird/Interface.h>

#include "BenchSupport.h"
#include "Conversions.h"
#include "Database.h"
#include "StoreRoutines.h"
#include "TempDatabase.h"

using namespace Firebird;

namespace kavlora::bench {
namespace {

// The capture's two inserts, columns in the order of the store's tables.
constexpr std::array<std::string_view, 25> kHeaderColumns{
    "KAYNO",     "KURUM",    "RECTAR",        "ALISTAR",      "TCKIMLIKNO",
    "SICILNO",   "KARNENO",  "YAKKOD",        "SAGKURKOD",    "TESHIS",
    "OZELDURUM", "DOKDIPNO", "DOKTORSICIL",   "DOKTORADSOYAD", "RECTIP",
    "ISLEMNO",   "HASTAAD",  "HASTASOYAD",    "HASTAADSOYAD", "RECTUTAR",
    "HKPTUTAR",  "ISKTUTAR", "NETTUTAR",      "AKTAR",        "SIL"};
// At() turns a name's place in this array into a message index and InsertSql writes the names in
// the same order, so moving a name moves the SQL and the index together.
constexpr std::array<std::string_view, 10> kLineColumns{
    "RECID", "SIRA", "BARKOD", "STOKADI", "MIKTAR", "FIYAT", "TUTAR", "KADET", "DOZU", "HKPORAN"};

/// Position of a column in its insert; an unknown name does not compile.
template <std::size_t N>
consteval unsigned At(const std::array<std::string_view, N>& columns, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        // For kLineColumns, "RECID" gives 0 and "BARKOD" gives 2, the zero-based numbering the
        // client's message metadata uses.
        if (columns[i] == name) return static_cast<unsigned>(i);
    }
    // Constant evaluation may not reach a throw, so a misspelt column stops the build instead of
    // yielding a wrong index.
    throw "no such column";
}

/// "INSERT INTO T (A, B) VALUES (:A, :B)", or "VALUES (?, ?)" for the bare client.
template <std::size_t N>
std::string InsertSql(std::string_view table, const std::array<std::string_view, N>& columns,
                      bool named) {
    std::string names;
    std::string values;
    for (const std::string_view column : columns) {
        // Both lists grow in step, so testing one of them is enough to keep a comma from leading
        // either.
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += column;
        // Named markers serve paramByName on the program's side. The client's own SQL knows only
        // "?", so there the position alone ties a value to its column.
        values += named ? ":" + std::string(column) : "?";
    }
    return "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

// The row's RECID and SIRA are missing here because they come from the header's key and the line's
// place in the vector.
struct DrugLine {
    std::string barcode;
    std::string name;
    double quantity, price, amount, uses, dose, hkpRate;
};

/// One prescription as the capture has read it from the page: text already
/// upper-cased, in code page 1254.
struct Prescription {
    int institution;
    CivilDate date;
    CivilDate transactionDate;
    std::string registry, booklet, kinship, healthInstitution, diagnosis, specialStatus, diploma,
        doctor, type, transactionNumber, patient;
    double total, hkpTotal, discount, net;
    std::vector<DrugLine> lines;
};

// Built on the first call and then shared, so both sides write identical values. Each constructor
// runs a pass, which means later passes find it ready.
const Prescription& Sample() {
    static const Prescription sample = [] {
        // The values are matched to the members by position. Most neighbours are strings, so
        // swapping two of them would still compile and fill the wrong columns.
        Prescription rx{1,
                        {2024, 3, 12},
                        {2024, 3, 12},
                        "34567890123",
                        "A1234567",
                        Cp("KENDİSİ"),
                        Cp("ANKARA EĞİTİM ARŞ"),
                        Cp("HİPERTANSİYON"),
                        Cp("AYAKTAN"),
                        "87654",
                        Cp("AYŞE YILDIRIM"),
                        "R",
                        "2024031200417",
                        Cp("MEHMET ÖZTÜRK"),
                        412.80,
                        61.92,
                        20.64,
                        330.24,
                        {}};
        for (int i = 1; i <= 10; ++i) {
            const double price = 10.0 + 3.28 * i;
            rx.lines.push_back({"86995140" + std::to_string(10000 + i),
                                Cp("İLAÇ ÖRNEĞİ ") + std::to_string(i) + " 500 MG 20 TABLET", 1,
                                price, price, 2, 1, 15});
        }
        return rx;
    }();
    return sample;
}

// ------------------------------------------------------------ the program

/// The capture's write path: PrepareTransaction, the key from GeneratorValue,
/// ClearQueryParams and every parameter by name, ExecChecked per row,
/// CommitIfActive. The inserts stay prepared between passes.
class ProgramCapture {
public:
    ProgramCapture() {
        // The database is opened before the warm-up pass, the first to run the queries that are
        // bound to it.
        database_.open(store_.params());
        header_.setSql(InsertSql("RECETE", kHeaderColumns, true));
        line_.setSql(InsertSql("RECHAR", kLineColumns, true));
        pass();  // prepares the inserts, as in a program that has captured before
    }

    void pass() {
        // Static, so the conversion of the two messages is paid for once, in the warm-up pass, and
        // not in the passes that follow.
        static const std::string headerError = Cp("Reçete Kaydedilemedi");
        static const std::string lineError = Cp("Reçete İlaç Detayı Kaydedilemedi");
        const Prescription& rx = Sample();
        // The header and line queries share this transaction, so all eleven rows become visible,
        // and wait for the disk, in one commit.
        PrepareTransaction(transaction_);
        // The key is needed first because the header stores it as KAYNO and every line stores it
        // as RECID. The step of 1 matches GEN_ID(RECETE,1) on the bare side.
        const std::int64_t key = GeneratorValue(generator_, "RECETE", 1);
        setHeader(rx, key);
        ExecChecked(header_, headerError, true, true);
        for (std::size_t i = 0; i < rx.lines.size(); ++i) {
            // SIRA counts from 1, so index 0 becomes position 1 and index 9 becomes position 10.
            setLine(rx.lines[i], key, static_cast<int>(i) + 1);
            ExecChecked(line_, lineError, true, true);
        }
        CommitIfActive(&transaction_);
    }

private:
    void setHeader(const Prescription& rx, std::int64_t key) {
        // TCKIMLIKNO, HASTAAD and HASTASOYAD get no value below, so they keep what this call
        // leaves in them. The bare side writes those three as NULL explicitly.
        ClearQueryParams(header_);
        auto text = [&](const char* name, const std::string& value) {
            header_.paramByName(name).setText(value);
        };
        auto number = [&](const char* name, double value) {
            header_.paramByName(name).setDouble(value);
        };
        header_.paramByName("KAYNO").setInteger(key);
        header_.paramByName("KURUM").setInteger(rx.institution);
        header_.paramByName("RECTAR").setDate(DaysFromCivil(rx.date));
        header_.paramByName("ALISTAR").setDate(DaysFromCivil(rx.transactionDate));
        text("SICILNO", rx.registry);
        text("KARNENO", rx.booklet);
        text("YAKKOD", rx.kinship);
        text("SAGKURKOD", rx.healthInstitution);
        text("TESHIS", rx.diagnosis);
        text("OZELDURUM", rx.specialStatus);
        text("DOKDIPNO", rx.diploma);
        text("DOKTORSICIL", "");
        text("DOKTORADSOYAD", rx.doctor);
        text("RECTIP", rx.type);
        text("ISLEMNO", rx.transactionNumber);
        text("HASTAADSOYAD", rx.patient);
        number("RECTUTAR", rx.total);
        number("HKPTUTAR", rx.hkpTotal);
        number("ISKTUTAR", rx.discount);
        number("NETTUTAR", rx.net);
        text("AKTAR", "H");
        text("SIL", "H");
    }

    void setLine(const DrugLine& line, std::int64_t key, int position) {
        auto number = [&](const char* name, double value) {
            line_.paramByName(name).setDouble(value);
        };
        // There is no clearing here: all ten parameters of the insert are set on each call, so
        // nothing of the previous line can remain.
        line_.paramByName("RECID").setInteger(key);
        line_.paramByName("SIRA").setInteger(position);
        line_.paramByName("BARKOD").setText(line.barcode);
        line_.paramByName("STOKADI").setText(line.name);
        number("MIKTAR", line.quantity);
        number("FIYAT", line.price);
        number("TUTAR", line.amount);
        number("KADET", line.uses);
        number("DOZU", line.dose);
        number("HKPORAN", line.hkpRate);
    }

    // Members are built in this order and destroyed in reverse, so the store exists before the
    // database object that opens it and outlives the queries and transactions.
    testing::TempDatabase store_;
    Database database_;
    Transaction transaction_{database_};           // the browser window's
    Transaction generatorTransaction_{database_};  // GeneratorValue's own
    Query generator_{database_, generatorTransaction_};
    Query header_{database_, transaction_};
    Query line_{database_, transaction_};
};

// ------------------------------------------------------------ the baseline

IMaster* Master() {
    // The master interface is fetched on the first call and the same pointer is handed out
    // afterwards.
    static IMaster* master = fb_get_master_interface();
    return master;
}

/// Runs client calls; the client's exception, which is no std::exception,
/// becomes one carrying the client's text.
template <class Calls>
void ClientCalls(Calls&& calls) {
    // Only FbException is translated. The std::logic_error and std::length_error thrown by the
    // message code pass through with their own text.
    try {
        calls();
    } catch (const FbException& error) {
        // The buffer bounds the text, so a longer status message is cut short. runtime_error
        // copies it, so the local array may go out of scope.
        char text[1024] = {};
        Master()->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
        throw std::runtime_error(text);
    }
}

/// Midnight of a date, as a DATE column of dialect 1 holds it.
ISC_TIMESTAMP Timestamp(const CivilDate& date) {
    return {Master()->getUtilInterface()->encodeDate(date.year, date.month, date.day), 0};
}

// The program's transaction parameters: read_committed, rec_version, nowait.
constexpr unsigned char kTransactionParams[] = {isc_tpb_version3, isc_tpb_write,
                                                isc_tpb_read_committed, isc_tpb_rec_version,
                                                isc_tpb_nowait};

/// A statement's input message, laid out by the statement's own metadata.
class InputMessage {
public:
    // Type, length and offsets are read once per parameter here, so filling a row later needs no
    // metadata calls, only copies into the buffer.
    InputMessage(ThrowStatusWrapper* status, IStatement* statement)
        : metadata_(statement->getInputMetadata(status)) {
        for (unsigned i = 0; i < metadata_->getCount(status); ++i) {
            // The lowest bit of a client type code only says that the column may be null. Clearing
            // it turns 497 into 496, SQL_LONG, so nullable and NOT NULL columns compare alike.
            fields_.push_back({metadata_->getType(status, i) & ~1u, metadata_->getLength(status, i),
                               metadata_->getOffset(status, i),
                               metadata_->getNullOffset(status, i)});
        }
        // The buffer is reused for every row and is zeroed only here. A field that is not set
        // again keeps the previous row's value and null flag, so the fill methods must cover every
        // column.
        buffer_.assign(metadata_->getMessageLength(status), 0);
    }
    // getInputMetadata hands over a reference that this object owns. A copy would release it a
    // second time, hence the deleted copy operations.
    ~InputMessage() { metadata_->release(); }
    InputMessage(const InputMessage&) = delete;
    InputMessage& operator=(const InputMessage&) = delete;

    // The value is copied as raw bytes with no conversion, so its C++ type must have exactly the
    // layout of the column's type.
    void setInteger(unsigned index, ISC_LONG value) { put(index, SQL_LONG, &value, sizeof value); }
    void setDouble(unsigned index, double value) { put(index, SQL_DOUBLE, &value, sizeof value); }
    /// A DATE column of dialect 1 holds a timestamp.
    void setDate(unsigned index, ISC_TIMESTAMP value) {
        put(index, SQL_TIMESTAMP, &value, sizeof value);
    }
    void setText(unsigned index, const std::string& value) {
        // A varying field is a two-byte length followed by the characters without a terminator:
        // "H" is stored as the length 1 and one byte.
        const Field& field = checked(index, SQL_VARYING);
        // Both sizes are in bytes. In code page 1254 a character takes one byte, so here this is
        // also the limit in characters.
        if (value.size() > field.length) throw std::length_error("text longer than its column");
        const auto length = static_cast<unsigned short>(value.size());
        std::memcpy(buffer_.data() + field.offset, &length, sizeof length);
        // Bytes left over from a longer earlier value may remain behind the new text. The length
        // prefix keeps the engine from reading them.
        std::memcpy(buffer_.data() + field.offset + sizeof length, value.data(), value.size());
    }
    // A null flag of -1 marks the value as NULL, and the engine then ignores the data bytes. Any
    // later setter for the field puts the flag back to 0.
    void setNull(unsigned index) { flag(index, -1); }

    IMessageMetadata* metadata() const { return metadata_; }
    unsigned char* data() { return buffer_.data(); }

private:
    struct Field {
        unsigned type, length, offset, nullOffset;
    };

    /// The field, marked not null, after checking that the column takes `type`.
    const Field& checked(unsigned index, unsigned type) {
        // at() throws for an index beyond the statement's parameters, so a mismatch between the
        // column array and the SQL cannot write outside the buffer.
        const Field& field = fields_.at(index);
        // This test comes before the flag changes, so a refused value leaves the field as it was.
        if (field.type != type) throw std::logic_error("column of another type");
        flag(index, 0);
        return field;
    }
    void put(unsigned index, unsigned type, const void* value, std::size_t size) {
        std::memcpy(buffer_.data() + checked(index, type).offset, value, size);
    }
    void flag(unsigned index, short value) {
        // Offsets come from the metadata and promise nothing about alignment within the byte
        // vector, so the two-byte flag is copied and not assigned through a cast pointer.
        std::memcpy(buffer_.data() + fields_.at(index).nullOffset, &value, sizeof value);
    }

    IMessageMetadata* metadata_;
    std::vector<Field> fields_;
    std::vector<unsigned char> buffer_;
};

/// The same rows with bare client calls: statements prepared once with "?"
/// parameters, values put straight into each statement's message, the key
/// from the same generator select in a transaction of its own, one
/// transaction started and committed per prescription.
class BareClientCapture {
public:
    BareClientCapture() {
        ClientCalls([&] {
            attach();
            // Preparing needs a transaction, but the statements belong to the attachment and stay
            // usable after this one commits.
            ITransaction* transaction = startTransaction();
            // RDB$DATABASE holds exactly one row, so GEN_ID is evaluated once per execution and
            // the generator moves by one.
            generator_ = prepare(transaction, "SELECT GEN_ID(RECETE,1) FROM RDB$DATABASE");
            header_ = prepare(transaction, InsertSql("RECETE", kHeaderColumns, false));
            line_ = prepare(transaction, InsertSql("RECHAR", kLineColumns, false));
            transaction->commit(&status_);
            keyMetadata_ = generator_->getOutputMetadata(&status_);
            // nextKey copies exactly four bytes out of the row, so a 64-bit result must be refused
            // here and not read in part.
            if ((keyMetadata_->getType(&status_, 0) & ~1u) != SQL_LONG)
                throw std::logic_error("GEN_ID is no 32-bit integer in dialect 1");
            keyRow_.assign(keyMetadata_->getMessageLength(&status_), 0);
            keyOffset_ = keyMetadata_->getOffset(&status_, 0);
            // The messages take their layout from the prepared statements, so they can only be
            // made after both inserts are prepared.
            headerIn_ = std::make_unique<InputMessage>(&status_, header_);
            lineIn_ = std::make_unique<InputMessage>(&status_, line_);
        });
        pass();  // the same warm-up as the program's side
    }

    ~BareClientCapture() {
        // The messages hold metadata references, so they are let go before the statements and the
        // attachment behind them.
        headerIn_.reset();
        lineIn_.reset();
        if (keyMetadata_) keyMetadata_->release();
        for (IStatement* statement : {generator_, header_, line_}) {
            if (statement) statement->release();
        }
        // A successful detach also releases the interface; only after a failed one does the
        // reference still have to be given up here. The exception must not leave the destructor.
        // store_ is destroyed after this body, when the attachment is gone.
        if (attachment_) {
            try {
                attachment_->detach(&status_);
            } catch (const FbException&) {
                attachment_->release();
            }
        }
        // Comes last because detach still reports through this status.
        status_.dispose();
    }
    BareClientCapture(const BareClientCapture&) = delete;
    BareClientCapture& operator=(const BareClientCapture&) = delete;

    void pass() {
        ClientCalls([&] {
            const Prescription& rx = Sample();
            // The key's transaction has committed before the one for the rows starts, so the two
            // do not overlap and a pass makes two commits, the key's and the rows'.
            const ISC_LONG key = nextKey();
            ITransaction* transaction = startTransaction();
            fillHeader(rx, key);
            header_->execute(&status_, transaction, headerIn_->metadata(), headerIn_->data(),
                             nullptr, nullptr);
            // One message buffer serves all ten lines: it is refilled and executed in turn, so
            // fillLine must finish before each execute.
            for (std::size_t i = 0; i < rx.lines.size(); ++i) {
                fillLine(rx.lines[i], key, static_cast<ISC_LONG>(i) + 1);
                line_->execute(&status_, transaction, lineIn_->metadata(), lineIn_->data(),
                               nullptr, nullptr);
            }
            // A successful commit also releases the transaction interface, so no release follows
            // it.
            transaction->commit(&status_);
        });
    }

private:
    /// The program's attachment parameters.
    void attach() {
        IXpbBuilder* dpb =
            Master()->getUtilInterface()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status_, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status_, isc_dpb_lc_ctype, "WIN1254");
        // Tells the engine that the strings in this block, the database name included, are in
        // UTF-8.
        dpb->insertTag(&status_, isc_dpb_utf8_filename);
        dpb->insertInt(&status_, isc_dpb_sweep_interval, 20000);
        dpb->insertInt(&status_, isc_dpb_force_write, 1);
        // Dialect 1 makes DATE columns timestamps and GEN_ID a 32-bit integer, which setDate and
        // the key check in the constructor rely on.
        dpb->insertInt(&status_, isc_dpb_sql_dialect, 1);
        IProvider* provider = Master()->getDispatcher();
        attachment_ = provider->attachDatabase(&status_, store_.name().c_str(),
                                               dpb->getBufferLength(&status_),
                                               dpb->getBuffer(&status_));
        provider->release();
        dpb->dispose();
    }

    ITransaction* startTransaction() {
        // The block is passed with its length and has no terminator. Its items are single bytes,
        // so sizeof gives their number, 5.
        return attachment_->startTransaction(&status_, sizeof kTransactionParams,
                                             kTransactionParams);
    }

    IStatement* prepare(ITransaction* transaction, const std::string& sql) {
        // The length 0 tells the client that the SQL ends at its null character, and the 1 is the
        // dialect, the same as the attachment's. Prefetching brings the metadata along with the
        // prepare, as the constructor asks for it right afterwards.
        return attachment_->prepare(&status_, transaction, 0, sql.c_str(), 1,
                                    IStatement::PREPARE_PREFETCH_METADATA);
    }

    ISC_LONG nextKey() {
        ITransaction* transaction = startTransaction();
        IResultSet* cursor = generator_->openCursor(&status_, transaction, nullptr, nullptr,
                                                    keyMetadata_, 0);
        // The row lands in keyRow_, laid out by the metadata passed to openCursor, which is why
        // the key is later read at keyOffset_.
        cursor->fetchNext(&status_, keyRow_.data());
        cursor->close(&status_);
        // Generators stand outside transaction control, so the step already taken holds whatever
        // becomes of this transaction, and a key is not handed out twice.
        transaction->commit(&status_);
        ISC_LONG key;
        std::memcpy(&key, keyRow_.data() + keyOffset_, sizeof key);
        return key;
    }

    void fillHeader(const Prescription& rx, ISC_LONG key) {
        // All 25 columns are set, the three NULLs included: in the zeroed buffer an untouched flag
        // would mean not null, and the column would be stored as an empty value.
        InputMessage& in = *headerIn_;
        in.setInteger(At(kHeaderColumns, "KAYNO"), key);
        in.setInteger(At(kHeaderColumns, "KURUM"), rx.institution);
        in.setDate(At(kHeaderColumns, "RECTAR"), Timestamp(rx.date));
        in.setDate(At(kHeaderColumns, "ALISTAR"), Timestamp(rx.transactionDate));
        in.setNull(At(kHeaderColumns, "TCKIMLIKNO"));
        in.setText(At(kHeaderColumns, "SICILNO"), rx.registry);
        in.setText(At(kHeaderColumns, "KARNENO"), rx.booklet);
        in.setText(At(kHeaderColumns, "YAKKOD"), rx.kinship);
        in.setText(At(kHeaderColumns, "SAGKURKOD"), rx.healthInstitution);
        in.setText(At(kHeaderColumns, "TESHIS"), rx.diagnosis);
        in.setText(At(kHeaderColumns, "OZELDURUM"), rx.specialStatus);
        in.setText(At(kHeaderColumns, "DOKDIPNO"), rx.diploma);
        // An empty text is length 0 with the flag at not null, which the engine keeps apart from
        // the NULLs written for HASTAAD and HASTASOYAD.
        in.setText(At(kHeaderColumns, "DOKTORSICIL"), "");
        in.setText(At(kHeaderColumns, "DOKTORADSOYAD"), rx.doctor);
        in.setText(At(kHeaderColumns, "RECTIP"), rx.type);
        in.setText(At(kHeaderColumns, "ISLEMNO"), rx.transactionNumber);
        in.setNull(At(kHeaderColumns, "HASTAAD"));
        in.setNull(At(kHeaderColumns, "HASTASOYAD"));
        in.setText(At(kHeaderColumns, "HASTAADSOYAD"), rx.patient);
        in.setDouble(At(kHeaderColumns, "RECTUTAR"), rx.total);
        in.setDouble(At(kHeaderColumns, "HKPTUTAR"), rx.hkpTotal);
        in.setDouble(At(kHeaderColumns, "ISKTUTAR"), rx.discount);
        in.setDouble(At(kHeaderColumns, "NETTUTAR"), rx.net);
        in.setText(At(kHeaderColumns, "AKTAR"), "H");
        in.setText(At(kHeaderColumns, "SIL"), "H");
    }

    void fillLine(const DrugLine& line, ISC_LONG key, ISC_LONG position) {
        // All ten columns are written again for each line, since the message still holds the line
        // before.
        InputMessage& in = *lineIn_;
        in.setInteger(At(kLineColumns, "RECID"), key);
        in.setInteger(At(kLineColumns, "SIRA"), position);
        in.setText(At(kLineColumns, "BARKOD"), line.barcode);
        in.setText(At(kLineColumns, "STOKADI"), line.name);
        in.setDouble(At(kLineColumns, "MIKTAR"), line.quantity);
        in.setDouble(At(kLineColumns, "FIYAT"), line.price);
        in.setDouble(At(kLineColumns, "TUTAR"), line.amount);
        in.setDouble(At(kLineColumns, "KADET"), line.uses);
        in.setDouble(At(kLineColumns, "DOZU"), line.dose);
        in.setDouble(At(kLineColumns, "HKPORAN"), line.hkpRate);
    }

    testing::TempDatabase store_;
    // The wrapper throws FbException when a call leaves an error in the status, which is why the
    // calls in this class are not checked one by one.
    ThrowStatusWrapper status_{Master()->getStatus()};
    IAttachment* attachment_ = nullptr;
    IStatement* generator_ = nullptr;
    IStatement* header_ = nullptr;
    IStatement* line_ = nullptr;
    IMessageMetadata* keyMetadata_ = nullptr;
    std::vector<unsigned char> keyRow_;
    unsigned keyOffset_ = 0;
    std::unique_ptr<InputMessage> headerIn_;
    std::unique_ptr<InputMessage> lineIn_;
};

// Six prescriptions per round: some 10 ms, so the two sides' rounds interleave finely.
const bool registered =
    (RegisterComparison<ProgramCapture, BareClientCapture>("store-write", 6, 1.1), true);

}  // namespace
}  // namespace kavlora::bench
