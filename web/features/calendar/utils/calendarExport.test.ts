// The calendar's files made in Node: the PDFs read back with poppler, the CSV as the bytes saved.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { csvBlob } from '@/core/ui/csv/csv';
import { calendarEvent, localTime } from '../testing/calendarEvent';
import { calendarCsv, calendarPdfBytes, exportEvents, type CalendarExport } from './calendarExport';
import { exportRange } from './exportRange';

const folder = mkdtempSync(join(tmpdir(), 'calendar-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function read(request: CalendarExport & { format: 'CALENDAR_PDF' | 'TABLE_PDF' }) {
  const file = join(folder, `${Math.random()}.pdf`);
  writeFileSync(file, await calendarPdfBytes(request));
  return {
    text: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }),
    info: execFileSync('pdfinfo', [file], { encoding: 'utf8' }),
  };
}

const termName = (id: string | null | undefined) => (id === 'term-2' ? 'Second Term' : '');
const range = exportRange({ period: 'CUSTOM', shown: { year: 2026, month: 2 }, from: '2026-03-01', to: '2026-04-30' })!;
const busyDay = ['Alpha', 'Bravo', 'Charlie', 'Delta', 'Echo', 'Foxtrot'].map((title, i) =>
  calendarEvent('2026-03-12', { title, startTime: localTime('2026-03-12', `0${i + 1}:00`) }),
);
const trip = calendarEvent('2026-04-07', {
  title: 'Trip → Abuja 🚌',
  endDate: '2026-04-09T00:00:00.000Z',
  importance: 'HIGH',
  location: 'Abuja',
  termId: 'term-2',
  isRecurring: true,
  audience: ['STUDENT', 'TEACHER'],
});
const events = [...busyDay, trip];
const base = { range, events, schoolName: 'Mirevald College', termName, madeAt: new Date(2026, 2, 1, 9, 5) };

describe('calendar PDF', () => {
  it('prints a month to a page, four events a day, and the rest on the closing page', async () => {
    const { text, info } = await read({ ...base, format: 'CALENDAR_PDF' });
    expect(info).toMatch(/Pages:\s+3\n/);
    expect(info).toMatch(/Page size:\s+841\.\d+ x 595\.\d+ pts \(A4\)/);
    expect(info).toMatch(/Title:\s+School calendar 2026-03-01 to 2026-04-30/);
    const [march, april, closing] = text.split('\f');
    expect(march).toContain('Mirevald College');
    expect(march).toContain('March 2026');
    for (const shown of ['01:00 Alpha', '02:00 Bravo', '03:00 Charlie', '04:00 Delta']) expect(march).toContain(shown);
    expect(march).toContain('+2 more (see list)');
    expect(march).not.toContain('Echo');
    expect(march).toMatch(/Made 01\/03\/2026, 09:05:00\s+Page 1 of 3/);
    expect(april).toContain('Trip to Abuja');
    expect(april).toContain('Page 2 of 3');
    expect(closing).toContain('Events not shown in full on the calendar');
    expect(closing).toMatch(/Echo[\s\S]*Foxtrot/);
    expect(closing).not.toContain('Alpha');
    expect(text).not.toContain('→');
    expect(text).not.toContain('🚌');
  });

  it('has no closing page when every day fits', async () => {
    const { info, text } = await read({ ...base, events: [trip], format: 'CALENDAR_PDF' });
    expect(info).toMatch(/Pages:\s+2\n/);
    expect(text).not.toContain('Events not shown');
  });
});

describe('table PDF', () => {
  it('lists the events by month with the importance after the title', async () => {
    const { text, info } = await read({ ...base, format: 'TABLE_PDF' });
    expect(info).toMatch(/Page size:\s+841\.\d+ x 595\.\d+ pts \(A4\)/);
    expect(text).toContain('2026-03-01 to 2026-04-30 - 7 events');
    expect(text).toMatch(/March 2026[\s\S]*Alpha[\s\S]*April 2026[\s\S]*Trip to Abuja \(Important\)/);
    expect(text).toContain('7 Apr 2026 - 9 Apr 2026');
    expect(text).toContain('Thu, 12 Mar 2026');
    expect(text).toContain('Student, Teacher');
  });

  it.each([
    ['a 5,000-character title', 'Long '.repeat(1000)],
    ['a title made only of emoji', '🎉🎊🥳'],
  ])('still renders with %s', async (_case, title) => {
    const odd = calendarEvent('2026-03-20', { title });
    const { info } = await read({ ...base, events: [odd], format: 'TABLE_PDF' });
    expect(info).toMatch(/Pages:\s+1\n/);
    const calendar = await read({
      ...base,
      events: Array.from({ length: 6 }, () => ({ ...odd, id: String(Math.random()) })),
      format: 'CALENDAR_PDF',
    });
    expect(calendar.info).toMatch(/Pages:\s+3\n/);
  });

  it('says so when the period has no events', async () => {
    const { text } = await read({ ...base, events: [], format: 'TABLE_PDF' });
    expect(text).toContain('No events in this period.');
    expect(text).toContain('0 events');
  });
});

describe('CSV', () => {
  it('starts with the byte-order mark, has the eleven headers in order and keeps the text as typed', async () => {
    const csv = calendarCsv(exportEvents({ events, range }), termName);
    const bytes = new Uint8Array(await csvBlob(csv).arrayBuffer());
    expect([...bytes.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lines = new TextDecoder().decode(bytes.slice(3)).split('\r\n');
    expect(lines[0]).toBe('Date,Time,Event,Description,Type,Category,Importance,Location,For,Term,Recurring');
    expect(lines).toHaveLength(8);
    expect(lines[7]).toBe(
      '7 Apr 2026 - 9 Apr 2026,,Trip → Abuja 🚌,,Other,Academic,Important,Abuja,"Student, Teacher",Second Term,Yes',
    );
  });

  it('keeps a typed figure as typed, naira sign and thousands separators included', () => {
    const fee = calendarEvent('2026-03-20', { title: 'Excursion', description: '₦2,500' });
    const [, line] = calendarCsv([fee], termName).split('\r\n');
    expect(line).toContain(',Excursion,"₦2,500",');
  });
});
