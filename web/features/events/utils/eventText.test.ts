import { describe, expect, it } from 'vitest';
import { useTimeZone } from '@/testing/timeZone';
import {
  announcementExtras,
  filledFromEvent,
  newestFirst,
  plainText,
  reachLine,
  reminderDays,
  whenLine,
} from './announcementText';
import {
  eventFormProblem,
  eventFormValues,
  NEW_EVENT_VALUES,
  placeTime,
  shownEvents,
  toEventInput,
  toSchoolEvent,
} from './eventInput';
import { byMonth, matchesFilters } from './eventFilters';
import { eventColor, eventDateText, eventTimeText, formatEventTime } from './eventLabels';
import type { SchoolEvent } from '../types';

const event = (fields: Partial<SchoolEvent> = {}): SchoolEvent => ({
  id: 'e1',
  title: 'Sports day',
  category: 'EXTRACURRICULAR',
  type: 'ACTIVITY',
  startDate: '2026-03-05T00:00:00.000Z',
  endDate: '2026-03-05T00:00:00.000Z',
  ...fields,
});

describe('reminder days', () => {
  it.each([
    ['5, 2, 5, 40, 0, 1.5, 7, 9, 3', [5, 2, 7, 9]],
    ['2 5', [2, 5]],
    ['', []],
    ['soon, later', []],
    ['30,31,1', [30, 1]],
  ])('"%s" sends %j', (text, days) => {
    expect(reminderDays(text)).toEqual(days);
  });
});

describe('the confirmation part of a save', () => {
  const untouched = { asked: true, confirmBy: '2026-03-10', reminders: '2, 5', touched: false };
  it.each([
    ['editing without touching them: nothing', { editing: true, confirmation: untouched }, null],
    [
      'ticking and unticking while editing: asked false, no date',
      { editing: true, confirmation: { ...untouched, asked: false, touched: true } },
      { requiresAcknowledgement: false, acknowledgeBy: null },
    ],
    [
      'a new announcement asking: the date and reminders',
      { editing: false, confirmation: untouched },
      { requiresAcknowledgement: true, acknowledgeBy: '2026-03-10', reminderDays: [2, 5] },
    ],
    [
      'reach not offered: only the event',
      { editing: false, ackAvailable: false, confirmation: untouched, eventId: 'ev' },
      { event: 'ev' },
    ],
  ])('%s', (_case, options, extras) => {
    expect(announcementExtras({ ackAvailable: true, eventId: null, ...options })).toEqual(extras);
  });
});

describe('description to plain text', () => {
  it.each([
    ['<p>Bring kit</p><p>Wear white</p>', 'Bring kit\nWear white'],
    ['Line<br>two<br/>three', 'Line\ntwo\nthree'],
    ['<ul><li>One</li><li>Two</li></ul>', 'One\nTwo'],
    ['<h2>Plan</h2>Fish&nbsp;&amp;&nbsp;chips', 'Plan\nFish & chips'],
    ['a<br><br><br><br>b', 'a\n\nb'],
    ['  <p><strong>Bold</strong></p>  ', 'Bold'],
  ])('%j', (html, text) => {
    expect(plainText(html)).toBe(text);
  });
});

describe('the parent reach line', () => {
  it.each([
    [
      { parents: 10, opened: 3, acknowledged: 1, requiresAcknowledgement: true },
      'Parents: 3 of 10 opened, 1 confirmed',
    ],
    [{ parents: 6, opened: 0, acknowledged: 0, requiresAcknowledgement: false }, 'Parents: 0 of 6 opened'],
  ])('%j', (row, line) => {
    expect(reachLine(row)).toBe(line);
  });
});

it('lists announcements newest first, one without a creation time last and deleted ones not at all', () => {
  const list = newestFirst([
    { id: 'old', createdAt: '2026-01-01T00:00:00Z' },
    { id: 'none', createdAt: null },
    { id: 'new', createdAt: '2026-02-01T00:00:00Z' },
    { id: 'gone', createdAt: '2026-03-01T00:00:00Z', _deleted: 1 },
  ]);
  expect(list.map((a) => a.id)).toEqual(['new', 'old', 'none']);
});

describe('the form checks, in their order', () => {
  const valid = { ...NEW_EVENT_VALUES, title: 'PTA', startDate: '2026-03-05', endDate: '2026-03-05' };
  it.each([
    ['a blank title first', { title: ' ', endDate: '2026-03-01', audience: [] }, 'Title is required'],
    ['no end date', { endDate: '' }, 'Start and end dates are required'],
    ['an end before the start', { endDate: '2026-03-04', audience: [] }, 'The end date is before the start date'],
    ['no audience', { audience: [] }, 'Choose at least one audience'],
    ['nothing wrong', {}, null],
  ])('%s', (_case, fields, problem) => {
    expect(eventFormProblem({ ...valid, ...fields })).toBe(problem);
  });
});

describe.each(['Africa/Lagos', 'Pacific/Kiritimati'])('dates and times in %s', (zone) => {
  useTimeZone(zone);

  it.each([
    ['a one-day event', { endDate: '2026-03-05T00:00:00.000Z' }, '5 Mar 2026'],
    ['an event over three days', { endDate: '2026-03-07T00:00:00.000Z' }, '5 Mar 2026 – 7 Mar 2026'],
    ['no end date', { endDate: null }, '5 Mar 2026'],
    ['no start date', { startDate: '' }, 'No date'],
  ])('the date text of %s', (_case, fields, text) => {
    expect(eventDateText(event(fields))).toBe(text);
  });

  it('places start and end times on the local day and reads them back', () => {
    const input = toEventInput({
      ...NEW_EVENT_VALUES,
      title: '  PTA meeting ',
      description: '   ',
      startDate: '2026-03-05',
      endDate: '2026-03-07',
      startTime: '09:00',
      endTime: '14:30',
    });
    expect(input).toMatchObject({
      title: 'PTA meeting',
      description: 'PTA meeting',
      startDate: '2026-03-05T00:00:00.000Z',
      endDate: '2026-03-07T00:00:00.000Z',
    });
    const start = new Date(input.startTime!);
    const end = new Date(input.endTime!);
    expect([start.getFullYear(), start.getMonth(), start.getDate(), start.getHours()]).toEqual([2026, 2, 5, 9]);
    expect([end.getDate(), end.getHours(), end.getMinutes()]).toEqual([7, 14, 30]);
    expect(eventTimeText(input)).toBe('09:00 – 14:30');
    expect(eventFormValues(toSchoolEvent({ ...input, id: 'e1' }, 's1'))).toMatchObject({
      startDate: '2026-03-05',
      endDate: '2026-03-07',
      startTime: '09:00',
      endTime: '14:30',
    });
  });

  it.each([
    ['', null],
    ['9', null],
    ['nine:thirty', null],
  ])('a time of %j gives %j', (time, placed) => {
    expect(placeTime('2026-03-05', time)).toBe(placed);
  });

  // Times are placed inside each test, once its zone is set.
  it.each([
    ['a one-day event with a time', {}, '09:00', 'When: Thu 5 Mar at 09:00'],
    ['a several-day event', { endDate: '2026-03-07T00:00:00.000Z' }, '', 'When: Thu 5 Mar to Sat 7 Mar'],
    ['an event without an end', { endDate: null }, '', 'When: Thu 5 Mar'],
  ])('the When line of %s', (_case, fields, time, line) => {
    expect(whenLine(event({ ...fields, startTime: placeTime('2026-03-05', time) }))).toBe(line);
  });

  it('fills an announcement from an event, leaving out empty lines', () => {
    const filled = filledFromEvent(
      event({
        location: 'Main field',
        description: '<p>Bring&nbsp;kit</p>',
        startTime: placeTime('2026-03-05', '08:30'),
      }),
    );
    expect(filled).toEqual({ title: 'Sports day', message: 'When: Thu 5 Mar at 08:30\nWhere: Main field\nBring kit' });
    expect(filledFromEvent(event()).message).toBe('When: Thu 5 Mar');
  });

  it('groups events latest first under the UTC month of their start', () => {
    const groups = byMonth([
      event({ id: 'a', startDate: '2026-03-01T00:00:00.000Z' }),
      event({ id: 'b', startDate: '2026-04-30T00:00:00.000Z' }),
      event({ id: 'c', startDate: '2026-03-31T00:00:00.000Z' }),
    ]);
    expect(groups.map((g) => [g.month, g.events.map((e) => e.id)])).toEqual([
      ['April 2026', ['b']],
      ['March 2026', ['c', 'a']],
    ]);
  });

  it('reads an unparseable time as nothing', () => {
    expect(formatEventTime('later')).toBe('');
    expect(eventTimeText({ startTime: null, endTime: placeTime('2026-03-05', '10:00') })).toBe('');
  });
});

describe('events as the screens keep them', () => {
  it('fills what a server event lacks and keeps its owner', () => {
    expect(
      toSchoolEvent(
        {
          id: 'x',
          title: 'Mock',
          category: 'ASSESSMENT',
          type: 'EXAM',
          startDate: '2026-03-05',
          term: { id: 't2' },
          ref: { model: 'Exam', id: 'ex' },
        },
        's1',
      ),
    ).toMatchObject({
      schoolId: 's1',
      importance: 'NORMAL',
      audience: ['STUDENT', 'TEACHER', 'ADMIN'],
      termId: 't2',
      location: null,
      ref: { model: 'Exam' },
    });
    expect(
      toSchoolEvent({ title: 'No owner', startDate: '2026-03-05' }, 's1', { id: 'local', termId: 't1' }),
    ).not.toHaveProperty('ref');
  });

  it('keeps a pulled category the form does not offer when the event is edited', () => {
    expect(eventFormValues(event({ category: 'ASSESSMENT' })).category).toBe('ASSESSMENT');
  });

  it('ignores deleted events and events without a start date', () => {
    const kept = shownEvents([
      event(),
      event({ id: 'x', startDate: '' }),
      event({ id: 'y', _deleted: 1 }),
      event({ id: 'z', startDate: 'soon' }),
    ]);
    expect(kept.map((e) => e.id)).toEqual(['e1']);
  });

  it.each([
    [{ color: '#ff0000', category: 'ACADEMIC' }, '#ff0000'],
    [{ color: null, category: 'ACADEMIC' }, '#3b82f6'],
    [{ color: null, category: 'SPORTS' }, '#6b7280'],
  ])('colours %j as %s', (fields, colour) => {
    expect(eventColor(fields)).toBe(colour);
  });

  it('filters by search within title, description or location, category and type', () => {
    const e = event({ description: 'Races', location: 'Main Field' });
    expect(matchesFilters(e, { search: 'main f', category: '', type: '' })).toBe(true);
    expect(matchesFilters(e, { search: '', category: 'ACADEMIC', type: '' })).toBe(false);
    expect(matchesFilters(e, { search: 'races', category: 'EXTRACURRICULAR', type: 'ACTIVITY' })).toBe(true);
  });
});
