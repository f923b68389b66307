// The authorised-XML buttons of the invoice window, answered through the scripted dialogs,
// on both engines.
#include "AuthorisedXmlSamples.h"
#include "InvoicingWindowSupport.h"

#include "invoicing/ui/AuthorisedXmlActions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using invoicing_testing::kAccessKey;
// Drives the import, export and referenced-key actions of the invoice window with dialog answers
// queued beforehand. Each test writes its XML into a temporary folder, queues the path the dialog
// will return, calls the action, then checks the messages, the dialog requests and the stored
// columns or written file. An answer must be queued before the action that uses it, and a null
// path stands for a cancelled dialog. The export test first imports, because there is nothing to
// export until a document is stored.
const QString kNaoEncontrado = u"Arquivo XML não encontrado."_s;
const QString kLembrete = u"Lembre-se de Salvar a Nota Fiscal ao Alterar/Adicionar informações"_s;

using invoicing_testing::authorisedXml;

class AuthorisedXmlActionsTest : public invoicing_testing::InvoicingWindowTest {
protected:
    // Company 0 means the base fixture's own company; pass another id to place the invoice
    // elsewhere.
    qint64 invoice(qint64 number, qint64 company = 0)
    {
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
                           {{u"ID_EMPRESA"_s, company ? company : empresa}, {u"NUMERO_NFe"_s, number},
                            {u"ID_ENTIDADE_CLIENTE"_s, cliente}, {u"EXCLUIDO"_s, false}});
    }
    QString file(const QString& name, const QByteArray& bytes) { return invoicing_testing::writeTestFile(folder, name, bytes); }
    // A file that cannot be opened reads as empty, so an empty result does not tell a missing file
    // from an empty one.
    QByteArray contents(const QString& path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // The row is dereferenced without a check, so the id must be that of an existing invoice.
    QByteArray storedDocument(qint64 id)
    {
        return db().selectOne(u"SELECT Doc_XML FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {id})->blob(u"Doc_XML"_s);
    }
    // A NULL column turns into an empty string, which is how the refusal test sees that no key was
    // stored.
    QString storedKey(qint64 id)
    {
        return db().scalar(u"SELECT ChaveXML FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {id}).toString();
    }

    QTemporaryDir folder;
    // Initialised after the base fixture is constructed, so its database can be used here. The
    // name comes back in the file name proposed on export.
    qint64 cliente = partner(u"CLIENTE ALFA LTDA"_s);
};

TEST_F(AuthorisedXmlActionsTest, ImportStoresTheAuthorisedFileOfTheSameNumber)
{
    const qint64 id = invoice(123);
    // The file says 000123 and the invoice 123: leading zeros do not make the numbers differ, and
    // the stored document keeps them.
    const QByteArray bytes = authorisedXml(u"000123"_s);
    dialogs->answerFile(file(u"autorizada.xml"_s, bytes));
    EXPECT_TRUE(invoicing::cmd_Add_XML(db(), id));

    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(dialogs->openRequests().size(), 1U);
    EXPECT_EQ(dialogs->openRequests()[0].title, u"BUSCANDO ARQUIVO XML"_s);
    EXPECT_EQ(dialogs->openRequests()[0].filter, u"Arquivos XML(.xml)|*.xml"_s);
    EXPECT_EQ(storedKey(id), kAccessKey);
    EXPECT_EQ(storedDocument(id), bytes);
}

TEST_F(AuthorisedXmlActionsTest, EachRefusedImportSaysWhyAndStoresNothing)
{
    const qint64 id = invoice(123);
    // Number 124 exists, but under another company. The file for 124 must still be refused,
    // because it is compared with the invoice the action was given, not matched to whichever
    // invoice bears its number.
    invoice(124, outraEmpresa);
    struct Case {
        const char* why;
        QString picked;
        QString text;
        QString title;
    };
    // Each text is the whole message or its start. The entity case names a file in the folder that
    // the test never creates, and the expected message is about the DOCTYPE, not about a missing
    // file. The malformed case leaves its root element open.
    const Case cases[] = {
        {"no file chosen", QString(), kNaoEncontrado, u"Arquivo XML."_s},
        {"another invoice's file", file(u"124.xml"_s, authorisedXml(u"124"_s)),
         u"O Numero da Nota no XML :124 difere do Numero da Nota Fiscal : 123"_s, u"ERRO."_s},
        {"rejected", file(u"rej.xml"_s, authorisedXml(u"123"_s, u"Rejeicao: Duplicidade"_s)), u"A NF-e [ 123 ] não está Autorizada."_s,
         u"Atenção..."_s},
        {"an external entity", file(u"ext.xml"_s, "<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"" + folder.filePath(u"segredo.txt"_s).toUtf8()
                                                      + "\">]><nfeProc><nNF>&x;</nNF></nfeProc>"),
         u"O arquivo XML declara um tipo de documento (DOCTYPE) ou entidades, que não são aceitos num XML de NF-e. O arquivo não foi lido."_s,
         QString()},
        {"malformed", file(u"mal.xml"_s, "<nfeProc><nNF>123</nNF>"), u"Arquivo XML inválido"_s, QString()},
    };
    for (const Case& c : cases) {
        // A fresh script for each case, so the count of one message and the index 0 refer to this
        // case alone.
        platform::ScopedDialogs scripted;
        scripted->answerFile(c.picked);
        EXPECT_FALSE(invoicing::cmd_Add_XML(db(), id)) << c.why;
        ASSERT_EQ(scripted->messages().size(), 1U) << c.why;
        EXPECT_TRUE(scripted->messages()[0].text.startsWith(c.text)) << c.why << ": " << scripted->messages()[0].text.toStdString();
        EXPECT_EQ(scripted->messages()[0].title, c.title) << c.why;
    }
    // One check after the loop covers every case, as no case is expected to fill these columns.
    EXPECT_TRUE(storedKey(id).isEmpty());
    EXPECT_TRUE(storedDocument(id).isEmpty());
}

TEST_F(AuthorisedXmlActionsTest, ExportWritesTheDocumentWithALineEndAndReplacesAnOlderFileWhole)
{
    const qint64 id = invoice(123);
    // With no document stored the export returns false before it opens a save dialog or shows a
    // message.
    EXPECT_FALSE(invoicing::BAIXANDO_XML(db(), id)) << "nothing stored: nothing asked";
    EXPECT_TRUE(dialogs->saveRequests().empty());
    EXPECT_TRUE(messages().isEmpty());

    dialogs->answerFile(file(u"nfe.xml"_s, authorisedXml(u"123"_s)));
    ASSERT_TRUE(invoicing::cmd_Add_XML(db(), id));

    // The old file is over 20,000 bytes, far longer than the new document. Writing over it without
    // truncating would leave the old tail behind and fail the comparison below.
    const QString target = file(u"exportada.xml"_s, QByteArray(20000, 'x') + "\r\nultima linha antiga\r\n");
    dialogs->answerFile(target);
    EXPECT_TRUE(invoicing::BAIXANDO_XML(db(), id));
    ASSERT_EQ(dialogs->saveRequests().size(), 1U);
    EXPECT_EQ(dialogs->saveRequests()[0].fileName, u"NFe 123 - CLIENTE ALFA LTDA"_s);
    EXPECT_EQ(dialogs->saveRequests()[0].filter, u"XML| *.xml"_s);
    EXPECT_EQ(contents(target), authorisedXml(u"123"_s) + "\r\n");

    // Cancelled: nothing is written anywhere.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    // A cancelled dialog must not fall back to the proposed name, which as a relative path would
    // land in the working directory, so that place is checked as well as the folder.
    const QString cwdFile = QDir::current().filePath(u"NFe 123 - CLIENTE ALFA LTDA"_s);
    dialogs->answerFile(QString());
    EXPECT_FALSE(invoicing::BAIXANDO_XML(db(), id));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    EXPECT_FALSE(QFile::exists(cwdFile));
    EXPECT_EQ(contents(target), authorisedXml(u"123"_s) + "\r\n");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AuthorisedXmlActionsTest, TheReferencedKeyComesFromTheFilePickedOrIsEmptied)
{
    QLineEdit box;
    // Filled beforehand, so that an empty box afterwards proves it was cleared.
    box.setText(u"chave anterior"_s);
    dialogs->answerFile(QString());
    invoicing::cmd_Caminho_XML_refNFe(&box);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(messages(), QStringList({kNaoEncontrado, kLembrete}));
    EXPECT_EQ(dialogs->messages()[1].title, u"Salve a Nota Fiscal"_s);

    dialogs->answerFile(file(u"ref.xml"_s, authorisedXml(u"88"_s)));
    invoicing::cmd_Caminho_XML_refNFe(&box);
    // Number 88 matches no invoice here: the action receives only the box, so it has no invoice
    // number to compare with.
    EXPECT_EQ(box.text(), kAccessKey);
    // The message list is cumulative: two from the cancelled call and one from this successful
    // one.
    EXPECT_EQ(messages().size(), 3);
}

} // namespace
