// The engine's library: the only code that touches the web engine's own classes.
#include "net/browser_engine.h"

#include <QSet>
#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QList<QWidget*> popups;
class BrowserPage;
QSet<BrowserPage*> pages;
// One profile for the run, kept in memory only: nothing is written to the user's folders.
QWebEngineProfile* profile = nullptr;
std::function<void(const QUrl&)> open_outside;
int reply_deadline_ms = 30000;

QWebEngineProfile* browser_profile()
{
    if (!profile)
        profile = new QWebEngineProfile;
    return profile;
}

bool is_web_address(const QUrl& url)
{
    return url.scheme() == "http" || url.scheme() == "https";
}

// A page stays inside its view: its script opens no window, a click follows only web addresses,
// and no scheme is handed to the desktop. Only a window that the user asked for, for a web
// address, opens, in the user's web browser. The program's own page (the e-mail form) is the
// exception: its form's reply opens in a browser window of ours, since no other browser can be
// handed a form's post.
class BrowserPage : public QWebEnginePage {
public:
    explicit BrowserPage(QObject* parent) : QWebEnginePage(browser_profile(), parent)
    {
        pages.insert(this);
        SetOwnDocument(false);
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        // Asked only for the windows that createWindow refused.
        connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
            if (request.isUserInitiated() && is_web_address(request.requestedUrl()) && open_outside)
                open_outside(request.requestedUrl());
        });
    }
    ~BrowserPage() override { pages.remove(this); }

    // Whether the current document is the program's own; only that one's script opens windows,
    // and a script refused by the engine sees no window at all.
    void SetOwnDocument(bool own)
    {
        own_document_ = own;
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, own);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override
    {
        return type != NavigationTypeLinkClicked || is_web_address(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override
    {
        if (!own_document_)
            return nullptr;
        auto* window = new QWebEngineView;
        window->setObjectName("krv_popup_browser");
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* page = new BrowserPage(window);
        window->setPage(page);
        QObject::connect(page, &QWebEnginePage::titleChanged, window, &QWidget::setWindowTitle);
        popups.append(window);
        QObject::connect(window, &QObject::destroyed, [window] { popups.removeOne(window); });
        window->resize(1024, 768);
        window->show();
        // The post and its reply have the deadline of every post of the program: a reply that
        // never ends is stopped, as far as it came.
        auto replied = std::make_shared<bool>(false);
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [replied] { *replied = true; });
        QTimer::singleShot(reply_deadline_ms, page, [page, replied] {
            if (!*replied)
                page->triggerAction(QWebEnginePage::Stop);
        });
        return page;
    }

private:
    bool own_document_ = false;
};

QWebEngineView* web_view(QWidget* view)
{
    return static_cast<QWebEngineView*>(view);
}

BrowserPage* browser_page(QWidget* view)
{
    return static_cast<BrowserPage*>(web_view(view)->page());
}

class Engine final : public BrowserEngine {
public:
    QWidget* CreateView(QWidget* parent, std::function<void()> started,
                        std::function<void()> finished) override
    {
        auto* view = new QWebEngineView(parent);
        view->setPage(new BrowserPage(view));
        view->setGeometry(parent->rect());
        view->show();
        QObject::connect(view, &QWebEngineView::loadStarted, view, started);
        QObject::connect(view, &QWebEngineView::loadFinished, view, [finished](bool) { finished(); });
        return view;
    }
    void Load(QWidget* view, const QUrl& url) override
    {
        browser_page(view)->SetOwnDocument(false);
        web_view(view)->load(url);
    }
    void SetContent(QWidget* view, const QByteArray& html) override
    {
        browser_page(view)->SetOwnDocument(true);
        web_view(view)->setContent(html, "text/html");
    }
    void SetOutsideOpener(std::function<void(const QUrl&)> open) override { open_outside = std::move(open); }
    void SetReplyDeadline(int ms) override { reply_deadline_ms = ms; }
    QUrl Url(QWidget* view) const override { return web_view(view)->url(); }
    void RunScript(QWidget* view, const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            web_view(view)->page()->runJavaScript(script, done);
        else
            web_view(view)->page()->runJavaScript(script);
    }
    QList<QWidget*> Popups() const override { return popups; }
    void Shutdown() override
    {
        while (!popups.isEmpty())
            delete popups.takeLast();
        // Pages whose windows are still alive; the engine refuses to drop a profile that has pages.
        while (!pages.isEmpty())
            delete *pages.begin();
        delete profile;
        profile = nullptr;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) BrowserEngine* krv_browser_engine()
{
    static Engine engine;
    return &engine;
}
