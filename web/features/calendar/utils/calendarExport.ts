/** Making the export dialog's file and handing it to the download centre. */
import { renderReactPdf } from '@/core/ui/documents/reactPdf';
import { toCsv } from '@/core/ui/csv/csv';
import { downloadCsv } from '@/features/csv';
import { enqueueDownload } from '@/features/downloads';
import type { SchoolEvent } from '@/features/events';
import { calendarPdf, tablePdf } from '../components/CalendarPdf';
import { overlapping } from './calendarDays';
import { exportFileName, type ExportFormat, type ExportRange } from './exportRange';
import { CSV_COLUMNS, exportRow } from './exportRows';

export interface CalendarExport {
  format: ExportFormat;
  range: ExportRange;
  /** The events to choose from: the filtered ones or all. */
  events: readonly SchoolEvent[];
  schoolName: string | null | undefined;
  termName: (id: string | null | undefined) => string;
  madeAt?: Date;
}

/** The events of the range, in the order every file lists them. */
export const exportEvents = ({ events, range }: Pick<CalendarExport, 'events' | 'range'>) =>
  overlapping(events, range.from, range.to);

/** The CSV's text, its eleven columns in order; the texts as typed, emoji and arrows included. */
export const calendarCsv = (events: readonly SchoolEvent[], termName: CalendarExport['termName']) =>
  toCsv(
    CSV_COLUMNS,
    events.map((event) => ({ ...exportRow(event, termName) })),
  );

/** The bytes of a calendar or table PDF. */
export function calendarPdfBytes(
  request: CalendarExport & { format: 'CALENDAR_PDF' | 'TABLE_PDF' },
): Promise<Uint8Array> {
  const props = {
    schoolName: request.schoolName,
    range: request.range,
    events: exportEvents(request),
    termName: request.termName,
    madeAt: request.madeAt ?? new Date(),
  };
  return renderReactPdf((pdf) => (request.format === 'CALENDAR_PDF' ? calendarPdf(pdf, props) : tablePdf(pdf, props)));
}

/** Makes the file and queues it for saving; throws when the file cannot be made. */
export async function saveCalendarExport(request: CalendarExport): Promise<void> {
  const fileName = exportFileName(request.format, request.range);
  if (request.format === 'CSV') {
    downloadCsv(calendarCsv(exportEvents(request), request.termName), fileName);
    return;
  }
  const bytes = await calendarPdfBytes({ ...request, format: request.format });
  enqueueDownload({ blob: new Blob([bytes as BlobPart], { type: 'application/pdf' }), fileName });
}
