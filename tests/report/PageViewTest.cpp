// A view of a page (what the report and kestra-cli read) shows what the page
// itself shows after a page switch, field by field, for the curtain's values
// and for values the page's lists do not offer.

#include "pages/PageView.h"
#include "report/PageFields.h"
#include "support/SessionFixture.h"

namespace {

class PageViewTest : public SessionFixture {
protected:
    void expectViewsShowWhatThePagesShow()
    {
        for (const PageSection &section : PageFields::sections()) {
            SCOPED_TRACE(section.name.toStdString());
            showPage(section.page);
            const PageView view(section.page, st());
            for (const PageField &field : section.fields)
                EXPECT_EQ(PageFields::value(view, field), PageFields::value(pages().page(section.page), field))
                    << field.key.toStdString();
        }
    }
};

} // namespace

TEST_F(PageViewTest, AViewShowsWhatItsPageShows)
{
    ASSERT_TRUE(connect());
    expectViewsShowWhatThePagesShow();
}

TEST_F(PageViewTest, AViewOfValuesNoListOffersShowsWhatItsPageShows)
{
    curtain().setRegister(0x3000, 0x0709); // scan method 9, remote line 7
    curtain().setRegister(0x3003, 0x0F0E); // displayed measurements 14 and 15
    curtain().setRegister(0x3006, 0x004C); // analog 1: value at zero 3
    curtain().setRegister(0x3007, 0x0007); // analog 1: filter speed 7
    curtain().setRegister(0x3101, 0x0007); // a baud code the page does not know
    ASSERT_TRUE(connect());
    expectViewsShowWhatThePagesShow();
}
