// The report engine components of the main window.
#include "designer/report_components.h"
#include "data/ado.h"

// The form's fields hold pointers to components that reports_ owns, so they are valid only while
// reports_ lives; the member order in ReportComponents decides the order in which they are
// destroyed.
void TForm1::create_report_components()
{
    reports_ = std::make_unique<ReportComponents>();
    ReportComponents& own = *reports_;
    RvSystem1 = keep(own.RvSystem1, new TRvSystem);
    RvSystem1->DefaultDest = rdPreview;
    RvSystem1->TitleStatus = "Envelope card";
    RvSystem1->TitlePreview = "Envelope card preview";
    RvSystem1->SystemFiler.StatusFormat = "Generating page %p";
    RvSystem1->SystemPrinter.StatusFormat = "Printing page %p";
    RvSystem1->SystemPrinter.Title = "ReportPrinter Report";

    RvProject1 = keep(own.RvProject1, new TRvProject);
    RvProject1->Engine = RvSystem1;
    // The project's after-close event calls RvProject1AfterClose with no sender; Button8Click
    // closes the project after each Execute.
    RvProject1->OnAfterClose = [this] { RvProject1AfterClose(nullptr); };

    // The statistics project reads these by name; their data sets come with the database
    // components (connect_report_data).
    report = keep(own.report, new TRvDataSetConnection("report"));
    report2 = keep(own.report2, new TRvDataSetConnection("report2"));
    report3 = keep(own.report3, new TRvDataSetConnection("report3"));
    report_group = keep(own.report_group, new TRvDataSetConnection("report_group"));
    report_guests = keep(own.report_guests, new TRvDataSetConnection("report_guests"));
    RvDataSetConnection1 = keep(own.RvDataSetConnection1, new TRvDataSetConnection("RvDataSetConnection1"));
}

// Dereferences the connections, so it must run after create_report_components. report, report2,
// report3 and report_guests get the queries Button8Click opens for the totals, the guests with
// money, those without and the guest table.
void TForm1::connect_report_data()
{
    report->DataSet = Report_Query;
    report2->DataSet = Report_Query2;
    report3->DataSet = Report_Query3;
    report_group->DataSet = Report_Query4;
    report_guests->DataSet = Report_Query5;
    RvDataSetConnection1->DataSet = ADOQuery1;
}
