/**
 * The calendar's two documents: the calendar PDF (a month grid to a page, then the events the cells
 * had no room for) and the table PDF (one row per event, grouped by month). A4 landscape in the
 * built-in Helvetica, so every text goes through `calendarPdfText` first.
 */
import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { cleanPdfText, PDF_INK, PDF_MUTED, type PdfReplacements } from '@/core/ui/pdf/simplePdf';
import { eventColor, type SchoolEvent } from '@/features/events';
import {
  dayNumber,
  monthBounds,
  monthGrid,
  monthTitle,
  overlapping,
  eventSpan,
  WEEKDAYS,
  type ShownMonth,
} from '../utils/calendarDays';
import type { ExportRange } from '../utils/exportRange';
import { exportRow, TABLE_COLUMNS, tableTitle } from '../utils/exportRows';
import { barTime } from '../utils/barTime';

const CALENDAR_REPLACEMENTS: PdfReplacements = [
  [/[—–]/g, '-'],
  [/→/g, 'to'],
];

/** Text as Helvetica can print it: dashes plain, "→" as "to", and nothing outside Latin-1. */
export const calendarPdfText = (value: unknown) => cleanPdfText(value, CALENDAR_REPLACEMENTS, true);

/** A day cell lists this many events; the rest go to the closing list. */
export const CELL_EVENTS = 4;
export const NOT_SHOWN_TITLE = 'Events not shown in full on the calendar';
// A cell line is one line of a seventh of the page; a table cell a few lines. A title of thousands
// of characters would otherwise make a row taller than a page, which rows that never split cannot be.
const CELL_TEXT_MAX = 60;
const TABLE_TEXT_MAX = 300;

const clip = (text: string, max: number) => (text.length > max ? `${text.slice(0, max - 3)}...` : text);

const RULE = '#4ac098';
const GRID_LINE = '#cbd5e1';
const HEAD_FILL = '#f1f5f9';

export interface CalendarPdfProps {
  schoolName: string | null | undefined;
  range: ExportRange;
  /** The events of the range, in the overlap order. */
  events: readonly SchoolEvent[];
  termName: (id: string | null | undefined) => string;
  madeAt: Date;
}

function pdfStyles(pdf: ReactPdf) {
  return pdf.StyleSheet.create({
    page: {
      paddingTop: 24,
      paddingHorizontal: 24,
      paddingBottom: 34,
      fontFamily: 'Helvetica',
      fontSize: 8,
      color: PDF_INK,
    },
    head: {
      flexDirection: 'row',
      justifyContent: 'space-between',
      alignItems: 'flex-end',
      borderBottomWidth: 2,
      borderBottomColor: RULE,
      paddingBottom: 4,
      marginBottom: 8,
    },
    school: { fontSize: 13, fontFamily: 'Helvetica-Bold' },
    title: { fontSize: 11, marginTop: 2 },
    subtitle: { fontSize: 8, color: PDF_MUTED, maxWidth: '45%', textAlign: 'right' },
    footer: {
      position: 'absolute',
      bottom: 14,
      left: 24,
      right: 24,
      flexDirection: 'row',
      justifyContent: 'space-between',
      fontSize: 7,
      color: PDF_MUTED,
    },
    weekdays: { flexDirection: 'row', backgroundColor: HEAD_FILL },
    weekday: {
      width: '14.2857%',
      fontFamily: 'Helvetica-Bold',
      padding: 2,
      borderWidth: 0.5,
      borderColor: GRID_LINE,
      textAlign: 'center',
    },
    grid: { flexGrow: 1 },
    week: { flexDirection: 'row', flexGrow: 1, flexBasis: 0 },
    cell: { width: '14.2857%', borderWidth: 0.5, borderColor: GRID_LINE, padding: 2 },
    outside: { backgroundColor: '#fafafa' },
    dayNumber: { fontSize: 9, fontFamily: 'Helvetica-Bold', marginBottom: 1 },
    outsideNumber: { color: '#b8c1cc' },
    line: { flexDirection: 'row', alignItems: 'center', marginTop: 1 },
    bar: { width: 2, height: 7, marginRight: 2 },
    lineText: { fontSize: 6.5, flexGrow: 1, flexBasis: 0, maxLines: 1, textOverflow: 'ellipsis' },
    more: { fontSize: 6.5, color: PDF_MUTED, marginTop: 1 },
    empty: { marginTop: 12, color: PDF_MUTED },
    monthHead: { fontSize: 10, fontFamily: 'Helvetica-Bold', marginTop: 8, marginBottom: 3 },
    row: { flexDirection: 'row', borderBottomWidth: 0.5, borderBottomColor: GRID_LINE },
    headRow: { backgroundColor: HEAD_FILL, fontFamily: 'Helvetica-Bold' },
    tableCell: { padding: 2, paddingRight: 4 },
  });
}

type Styles = ReturnType<typeof pdfStyles>;

/** The page's header and footer, repeated on every page. */
function PageFrame({
  pdf,
  s,
  props,
  title,
  subtitle,
}: {
  pdf: ReactPdf;
  s: Styles;
  props: CalendarPdfProps;
  title: string;
  subtitle: string;
}) {
  const { Text, View } = pdf;
  const made = `Made ${calendarPdfText(props.madeAt.toLocaleString('en-GB'))}`;
  return (
    <>
      <View style={s.head} fixed>
        <View>
          <Text style={s.school}>{calendarPdfText(props.schoolName).trim() || 'School calendar'}</Text>
          <Text style={s.title}>{calendarPdfText(title)}</Text>
        </View>
        <Text style={s.subtitle}>{calendarPdfText(subtitle)}</Text>
      </View>
      <View style={s.footer} fixed>
        <Text>{made}</Text>
        <Text render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`} />
      </View>
    </>
  );
}

/** The month pages the range covers, first to last. */
export function monthsOf(range: Pick<ExportRange, 'from' | 'to'>): ShownMonth[] {
  const [fromYear, fromMonth] = range.from.split('-').map(Number);
  const [toYear, toMonth] = range.to.split('-').map(Number);
  const months: ShownMonth[] = [];
  for (let index = fromYear * 12 + fromMonth - 1; index <= toYear * 12 + toMonth - 1; index += 1) {
    months.push({ year: Math.floor(index / 12), month: index % 12 });
  }
  return months;
}

/** The events grouped by the month of their start, in the order given. */
function byStartMonth(events: readonly SchoolEvent[]): Array<{ title: string; events: SchoolEvent[] }> {
  const groups = new Map<string, { title: string; events: SchoolEvent[] }>();
  for (const event of events) {
    const start = eventSpan(event)?.start ?? '';
    const key = start.slice(0, 7);
    let group = groups.get(key);
    if (!group) {
      group = { title: monthTitle({ year: Number(key.slice(0, 4)), month: Number(key.slice(5, 7)) - 1 }), events: [] };
      groups.set(key, group);
    }
    group.events.push(event);
  }
  return [...groups.values()];
}

function EventTable({
  pdf,
  s,
  events,
  termName,
}: {
  pdf: ReactPdf;
  s: Styles;
  events: readonly SchoolEvent[];
  termName: CalendarPdfProps['termName'];
}) {
  const { Text, View } = pdf;
  return (
    <>
      {byStartMonth(events).map((group) => (
        <View key={group.title}>
          <Text style={s.monthHead} minPresenceAhead={40}>
            {group.title}
          </Text>
          <View style={[s.row, s.headRow]} wrap={false}>
            {TABLE_COLUMNS.map((column) => (
              <Text key={column.key} style={[s.tableCell, { width: column.width }]}>
                {column.label}
              </Text>
            ))}
          </View>
          {group.events.map((event) => {
            const row = exportRow(event, termName);
            const cells = { ...row, title: tableTitle(row) };
            return (
              <View key={event.id} style={s.row} wrap={false}>
                {TABLE_COLUMNS.map((column) => (
                  <Text key={column.key} style={[s.tableCell, { width: column.width }]}>
                    {clip(calendarPdfText(cells[column.key]), TABLE_TEXT_MAX)}
                  </Text>
                ))}
              </View>
            );
          })}
        </View>
      ))}
    </>
  );
}

interface PdfCell {
  day: string;
  inMonth: boolean;
  shown: SchoolEvent[];
  /** Events of the day past the first four. */
  more: number;
}

/**
 * A month page's cells: each day of the month with its first four events; the others are added to
 * `noted` for the closing list. Worked out before the document is built, since the page needs them.
 */
export function monthCells(month: ShownMonth, events: readonly SchoolEvent[], noted: Set<SchoolEvent>): PdfCell[][] {
  const { first, last } = monthBounds(month.year, month.month);
  return monthGrid(month.year, month.month).map((week) =>
    week.map((day) => {
      const inMonth = day >= first && day <= last;
      const onDay = inMonth ? overlapping(events, day, day) : [];
      for (const event of onDay.slice(CELL_EVENTS)) noted.add(event);
      return { day, inMonth, shown: onDay.slice(0, CELL_EVENTS), more: Math.max(0, onDay.length - CELL_EVENTS) };
    }),
  );
}

function DayCell({ pdf, s, cell }: { pdf: ReactPdf; s: Styles; cell: PdfCell }) {
  const { Text, View } = pdf;
  if (!cell.inMonth) {
    return (
      <View style={[s.cell, s.outside]}>
        <Text style={[s.dayNumber, s.outsideNumber]}>{dayNumber(cell.day)}</Text>
      </View>
    );
  }
  return (
    <View style={s.cell}>
      <Text style={s.dayNumber}>{dayNumber(cell.day)}</Text>
      {cell.shown.map((event) => {
        const time = eventSpan(event)?.start === cell.day ? barTime(event) : '';
        const text = clip(calendarPdfText(time ? `${time} ${event.title}` : event.title), CELL_TEXT_MAX);
        return (
          <View key={event.id} style={s.line}>
            <View style={[s.bar, { backgroundColor: eventColor(event) }]} />
            <Text style={s.lineText}>{text}</Text>
          </View>
        );
      })}
      {cell.more > 0 && <Text style={s.more}>{`+${cell.more} more (see list)`}</Text>}
    </View>
  );
}

/** A month to a page, then, when a day had more than four events, the list of those left out. */
export function calendarPdf(pdf: ReactPdf, props: CalendarPdfProps): ReactElement<DocumentProps> {
  const { Document, Page, Text, View } = pdf;
  const s = pdfStyles(pdf);
  const noted = new Set<SchoolEvent>();
  const pages = monthsOf(props.range).map((month) => (
    <Page key={`${month.year}-${month.month}`} size="A4" orientation="landscape" style={s.page}>
      <PageFrame pdf={pdf} s={s} props={props} title={monthTitle(month)} subtitle={props.range.label} />
      <View style={s.weekdays}>
        {WEEKDAYS.map((day) => (
          <Text key={day} style={s.weekday}>
            {day}
          </Text>
        ))}
      </View>
      <View style={s.grid} wrap={false}>
        {monthCells(month, props.events, noted).map((week) => (
          <View key={week[0].day} style={s.week}>
            {week.map((cell) => (
              <DayCell key={cell.day} pdf={pdf} s={s} cell={cell} />
            ))}
          </View>
        ))}
      </View>
    </Page>
  ));
  // The month pages are built first: building them is what notes the events left out.
  const left = props.events.filter((event) => noted.has(event));
  return (
    <Document title={calendarPdfText(`School calendar ${props.range.label}`)}>
      {pages}
      {left.length > 0 && (
        <Page size="A4" orientation="landscape" style={s.page}>
          <PageFrame pdf={pdf} s={s} props={props} title={NOT_SHOWN_TITLE} subtitle={props.range.label} />
          <EventTable pdf={pdf} s={s} events={left} termName={props.termName} />
        </Page>
      )}
    </Document>
  );
}

const countText = (n: number) => `${n} ${n === 1 ? 'event' : 'events'}`;

/** One row per event, grouped by the month of its start. */
export function tablePdf(pdf: ReactPdf, props: CalendarPdfProps): ReactElement<DocumentProps> {
  const { Document, Page, Text } = pdf;
  const s = pdfStyles(pdf);
  return (
    <Document title={calendarPdfText(`School calendar ${props.range.label}`)}>
      <Page size="A4" orientation="landscape" style={s.page}>
        <PageFrame
          pdf={pdf}
          s={s}
          props={props}
          title="School calendar"
          subtitle={`${props.range.label} - ${countText(props.events.length)}`}
        />
        {props.events.length === 0 ? (
          <Text style={s.empty}>No events in this period.</Text>
        ) : (
          <EventTable pdf={pdf} s={s} events={props.events} termName={props.termName} />
        )}
      </Page>
    </Document>
  );
}
