import { CONTINUITY_CHECKLISTS, continuityWrittenOffline } from '@qen/contract';
import { isValidElement, type ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { IncidentPdfDocument } from '../components/IncidentPdfDocument';
import type { TemplateKind } from '../types';
import {
  addLocalItem,
  addLocalNote,
  buildChecklist,
  incidentPdfFileName,
  normaliseIncident,
  setLocalStatus,
  startLocalIncident,
  tickLocalItem,
  updateLocalIncident,
} from './incidentActions';

const T0 = new Date('2026-03-02T08:00:00.000Z');
const later = (ms: number) => new Date(T0.getTime() + ms);

const template: TemplateKind[] = [
  {
    kind: 'INTERNET',
    label: 'No internet',
    items: [
      { key: 'internet.tell_staff', label: 'Tell staff', phase: 'DURING', kind: 'INTERNET', link: null },
      { key: 'school:1', label: 'Ring the provider', phase: 'DURING', kind: null, link: null },
      { key: 'shared', label: 'Shared step', phase: 'RECOVERY', kind: 'INTERNET', link: 'SYNC_CENTRE' },
    ],
  },
  {
    kind: 'POWER',
    label: 'Power cut',
    items: [
      { key: 'shared', label: 'Shared step', phase: 'RECOVERY', kind: 'POWER', link: null },
      { key: 'power.shutdown', label: 'Shut down', phase: 'DURING', kind: 'POWER', link: null },
    ],
  },
];

describe('building a checklist', () => {
  it('follows the template in the kinds’ order, each key once, the incident kind standing in for a missing one', () => {
    const items = buildChecklist(['INTERNET', 'POWER'], template);
    expect(items.map((i) => i.key)).toEqual(['internet.tell_staff', 'school:1', 'shared', 'power.shutdown']);
    expect(items[1]).toMatchObject({ kind: 'INTERNET', done: false, doneAt: null, note: null });
    expect(items[2].link).toBe('SYNC_CENTRE');
  });

  it("uses QEN's own steps without a template", () => {
    const items = buildChecklist(['DEVICE', 'OTHER'], null);
    expect(items.map((i) => i.key)).toEqual([
      ...CONTINUITY_CHECKLISTS.DEVICE.map((s) => s.key),
      ...CONTINUITY_CHECKLISTS.OTHER.map((s) => s.key),
    ]);
  });
});

describe('the local actions', () => {
  const start = (kinds: Parameters<typeof startLocalIncident>[0]['kinds'], extra = {}) =>
    startLocalIncident({ kinds, ...extra }, null, 'school-1', T0);

  it('starts without a title with the kinds’ words in the order ticked, and logs the start and the note', () => {
    const incident = start(['POWER', 'INTERNET'], { note: '  Generator on.  ', title: '   ' });
    expect(incident).toMatchObject({ title: 'Power cut, No internet', status: 'ACTIVE', version: 1, summary: null });
    expect(incident.affected).toEqual({ classSections: [], staff: [], devices: [] });
    expect(incident.log.map((e) => [e.kind, e.text, e.byName, e.deviceAt])).toEqual([
      ['STATUS', 'Admin started the incident.', 'Admin', T0.toISOString()],
      ['NOTE', 'Generator on.', 'Admin', T0.toISOString()],
    ]);
    expect(new Set(incident.log.map((e) => e.id)).size).toBe(2);
  });

  it('records the done time again when a note is saved on a ticked item, and keeps the note otherwise', () => {
    const key = 'internet.tell_staff';
    const ticked = tickLocalItem(start(['INTERNET']), { key, done: true }, later(1000));
    const noted = tickLocalItem(ticked, { key, done: true, note: 'Told at briefing' }, later(5000));
    const item = noted.checklist.find((i) => i.key === key)!;
    expect(item).toMatchObject({ done: true, doneAt: later(5000).toISOString(), note: 'Told at briefing' });
    const unticked = tickLocalItem(noted, { key, done: false }, later(9000)).checklist.find((i) => i.key === key)!;
    expect(unticked).toMatchObject({ done: false, doneAt: null, doneByName: null, note: 'Told at briefing' });
    expect(unticked.changedAt).toBe(later(9000).toISOString());
  });

  it('appends STAFF_SHORTAGE items once to a running incident and keeps a removed kind’s items', () => {
    const running = start(['INTERNET']);
    const staffKeys = CONTINUITY_CHECKLISTS.STAFF_SHORTAGE.map((s) => s.key);
    const added = updateLocalIncident(running, { kinds: ['INTERNET', 'STAFF_SHORTAGE'] }, null);
    const again = updateLocalIncident(added, { kinds: ['INTERNET', 'STAFF_SHORTAGE'] }, null);
    expect(again.checklist.map((i) => i.key)).toEqual([...running.checklist.map((i) => i.key), ...staffKeys]);
    const removed = updateLocalIncident(again, { kinds: ['STAFF_SHORTAGE'], title: '' }, null);
    expect(removed.kinds).toEqual(['STAFF_SHORTAGE']);
    expect(removed.checklist).toHaveLength(again.checklist.length);
    expect(removed.title).toBe(running.title);
  });

  it('writes the status log lines, the times and the summary', () => {
    const over = setLocalStatus(start(['OTHER']), 'RECOVERING', null, later(60_000));
    expect(over).toMatchObject({ status: 'RECOVERING', recoveringAt: later(60_000).toISOString(), closedAt: null });
    expect(over.log.at(-1)!.text).toBe('Admin marked the incident over; recovery started.');
    const closed = setLocalStatus(over, 'CLOSED', '  All back.  ', later(120_000));
    expect(closed).toMatchObject({
      status: 'CLOSED',
      recoveringAt: later(60_000).toISOString(),
      closedAt: later(120_000).toISOString(),
      closedByName: 'Admin',
      summary: 'All back.',
    });
    expect(closed.log.at(-1)!.text).toBe('Admin closed the incident.');
  });

  it('adds notes of a kind and items with a key of their own', () => {
    const incident = addLocalItem(addLocalNote(start(['OTHER']), 'Decided', 'DECISION'), 'Call the head', 'RECOVERY');
    expect(incident.log.at(-1)).toMatchObject({ kind: 'DECISION', text: 'Decided' });
    expect(incident.checklist.at(-1)).toMatchObject({ label: 'Call the head', phase: 'RECOVERY', kind: null });
    expect(incident.checklist.at(-1)!.key).toMatch(/^added:./);
  });

  it('normalises a stored record: lists present, words and the open recovery count filled in', () => {
    const incident = normaliseIncident({ id: 'x', kinds: ['POWER', 'BOGUS'], status: 'RECOVERING', checklist: null });
    expect(incident).toMatchObject({
      kinds: ['POWER'],
      kindLabels: ['Power cut'],
      statusLabel: 'Recovering',
      log: [],
      checklist: [],
      openRecoveryItems: 0,
      affected: { classSections: [], staff: [], devices: [] },
    });
  });
});

describe('written offline', () => {
  const at = (gap: number) => ({ deviceAt: T0.toISOString(), receivedAt: later(gap).toISOString() });
  it.each([
    ['exactly two minutes apart', at(120_000), false],
    ['two minutes and 1 ms apart', at(120_001), true],
    ['no received time', { deviceAt: T0.toISOString(), receivedAt: null }, false],
    ['its own flag over the times', { ...at(0), writtenOffline: true }, true],
  ])('%s', (_case, entry, expected) => {
    expect(continuityWrittenOffline(entry)).toBe(expected);
  });
});

describe('the PDF file name', () => {
  it.each([
    ['No internet: after the storm!', 'continuity-No-internet-after-the-storm-.pdf'],
    [null, 'continuity-incident.pdf'],
    ['é'.repeat(3) + 'x'.repeat(80), `continuity--${'x'.repeat(59)}.pdf`],
  ])('%s', (title, name) => {
    expect(incidentPdfFileName(title)).toBe(name);
  });
});

describe('the PDF record', () => {
  // The document drawn with stand-ins for react-pdf's parts, so its texts and their type can be read.
  const fakePdf = {
    Document: 'Document',
    Page: 'Page',
    View: 'View',
    Text: 'Text',
    StyleSheet: { create: <S>(styles: S) => styles },
  } as unknown as ReactPdf;
  const texts = (node: ReactNode): Array<{ text: string; style: Record<string, unknown> }> => {
    if (Array.isArray(node)) return node.flatMap(texts);
    if (!isValidElement(node)) return [];
    const props = node.props as { children?: ReactNode; style?: Record<string, unknown> };
    const own =
      node.type === 'Text' && typeof props.children === 'string'
        ? [{ text: props.children, style: props.style ?? {} }]
        : [];
    return [...own, ...texts(props.children)];
  };

  it("heads the record with the school's name and the title in 12-point bold, cleaned for the built-in font", () => {
    const incident = startLocalIncident({ kinds: ['POWER'], title: 'Power cut — block B' }, null, 'school-1', T0);
    const document = IncidentPdfDocument(fakePdf, {
      schoolName: 'Demo School',
      incident,
      classNames: [],
      staffNames: [],
      madeAt: T0,
    });
    const head = texts(document).slice(0, 2);
    expect(head).toEqual([
      { text: 'Demo School', style: expect.objectContaining({ fontSize: 14, fontFamily: 'Helvetica-Bold' }) },
      { text: 'Power cut - block B', style: expect.objectContaining({ fontSize: 12, fontFamily: 'Helvetica-Bold' }) },
    ]);
  });
});
