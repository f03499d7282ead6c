// The library, hostel and transport, assets and community sections over the real SQL bridge.
import { describe, expect, it } from 'vitest';
import { loadAssetsSection } from './assetsSection';
import { loadBoardingSection } from './boardingSection';
import { loadCommunitySection } from './communitySection';
import { loadLibrarySection } from './librarySection';
import {
  bestOf,
  chartOf,
  newSchool,
  rowsOf,
  setRaw,
  tileOf,
  tileValues,
  times,
  useSectionDatabase,
} from '../testing/sectionFixtures';

useSectionDatabase();

const TERM = { start: '2026-01-05', end: '2026-04-02' };
const LONG_AGO = '2020-01-01';

describe('Library', () => {
  it('counts a loan the library marked OVERDUE as still out and overdue; names borrowers who exist', async () => {
    const school = newSchool();
    const [reader] = await school.put('students', { firstName: 'amaka', lastName: 'NWOSU' });
    const [book, other] = await school.put(
      'library_books',
      { title: 'Things Fall Apart', author: 'Chinua Achebe', category: 'fiction', totalCopies: 3 },
      { title: 'Atlas', author: null, category: 'FICTION', totalCopies: 2 },
    );
    const student = { id: reader.id, model: 'Student' };
    const stranger = { id: 'gone-away', model: 'STUDENT' };
    const loan = (b: { id: string }, borrower: object, extra = {}) => ({
      bookId: b.id,
      borrower,
      dateBorrowed: '2026-02-01',
      dueDate: '2099-01-01',
      status: 'BORROWED',
      ...extra,
    });
    await school.put(
      'book_loans',
      loan(book, student, { status: 'OVERDUE', dueDate: LONG_AGO }),
      loan(book, student, { status: 'borrowed', dueDate: LONG_AGO }),
      loan(book, student),
      loan(book, stranger, { status: 'RETURNED', conditionOnReturn: 'damaged' }),
      loan(other, stranger, { dateReturned: '2026-02-10', conditionOnReturn: 'GOOD' }),
      loan(other, student, { dateBorrowed: '2025-06-01' }),
    );
    const [term] = await school.put('terms', { ...TERM });
    const section = await loadLibrarySection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      'Book titles': '2',
      Loans: '5',
      Returned: '2',
      'Still out': '3',
      Overdue: '2',
      'Returned damaged or lost': '1',
      Borrowers: '1',
    });
    expect(tileOf(section, 'Book titles').hint).toBe('5 copies');
    expect(rowsOf(section, 'borrowers')).toEqual([
      { borrower: 'Amaka Nwosu', kind: 'Student', loans: 3, to: `/admin/students/${reader.id}` },
    ]);
    expect(rowsOf(section, 'books')).toEqual([
      { book: 'Things Fall Apart', author: 'Chinua Achebe', loans: 4, to: `/admin/assets/library/${book.id}` },
      { book: 'Atlas', author: '—', loans: 1, to: `/admin/assets/library/${other.id}` },
    ]);
    expect(bestOf(section, 'Top borrower')).toMatchObject({ name: 'Amaka Nwosu', value: '3 loans' });
    expect(chartOf(section, 'Titles by category')).toMatchObject({ labels: ['Fiction'], series: [{ data: [2] }] });
  });
});

describe('Hostel and transport', () => {
  it('gives a ward without rooms no fill; a trip whose odometer went back adds no distance', async () => {
    const school = newSchool();
    const [east] = await school.put('wards', { name: 'East' }, { name: 'Annex' });
    const [room, removed] = await school.put(
      'rooms',
      { wardId: east.id, roomNumber: '1', capacity: 4 },
      { wardId: east.id, roomNumber: '2', capacity: 4 },
    );
    await setRaw('rooms', removed.id, '_deleted', 1);
    await school.put(
      'room_allocations',
      ...times(3, { wardId: east.id, roomId: room.id, studentId: 's', dateAllocated: '2026-01-01', status: 'active' }),
      { wardId: east.id, roomId: room.id, studentId: 's', dateAllocated: '2026-01-01', status: 'VACATED' },
    );
    const [bus] = await school.put(
      'transportation',
      { registrationNumber: 'LAG-123', name: '', seatingCapacity: 30, status: 'available' },
      { registrationNumber: 'LAG-456', name: 'Blue bus', seatingCapacity: 18, status: 'IN_MAINTENANCE' },
    );
    const trip = (extra: object) => ({
      vehicleId: bus.id,
      driverId: 'd',
      startTime: '2026-02-02T07:00:00.000Z',
      ...extra,
    });
    await school.put(
      'trip_sessions',
      trip({ startOdometer: 100, endOdometer: 140, passengerCount: 20, fuelUsed: 6.5, status: 'completed' }),
      trip({ startOdometer: 500, endOdometer: 90, passengerCount: 5, issuesReported: 'Flat tyre' }),
      trip({ startOdometer: 10, endOdometer: 20, startTime: '2025-11-01T07:00:00.000Z' }),
    );
    const [term] = await school.put('terms', { ...TERM });
    const section = await loadBoardingSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      Wards: '2',
      Rooms: '1',
      Beds: '4',
      Boarders: '3',
      'Free beds': '1',
      Vehicles: '2',
      Trips: '2',
      'Passengers carried': '25',
      'Distance covered': '40 km',
      'Fuel used': '6.5 L',
      'Trips with issues': '1',
    });
    expect(tileOf(section, 'Boarders').hint).toBe('75% full');
    expect(tileOf(section, 'Vehicles').hint).toBe('48 seats');
    expect(rowsOf(section, 'wards').map((w) => [w.ward, w.rooms, w.beds, w.boarders, w.full])).toEqual([
      ['Annex', 0, 0, 0, '—'],
      ['East', 1, 4, 3, '75%'],
    ]);
    expect(bestOf(section, 'Fullest ward')).toMatchObject({ name: 'East', neutral: true });
    expect(bestOf(section, 'Busiest vehicle')).toMatchObject({ name: 'LAG-123', value: '2 trips' });
    expect(chartOf(section, 'Vehicles by status')?.labels.sort()).toEqual(['Available', 'In maintenance']);
  });

  it('has no fullest ward when no ward has beds', async () => {
    const school = newSchool();
    await school.put('wards', { name: 'Annex' });
    const section = await loadBoardingSection(await school.context());
    expect(bestOf(section, 'Fullest ward')).toBeUndefined();
    expect(tileOf(section, 'Boarders').hint).toBeUndefined();
  });
});

describe('Facilities, equipment and maintenance', () => {
  it('counts a facility under maintenance as out of use; a log whose item is gone is an unknown item', async () => {
    const school = newSchool();
    const [hall] = await school.put(
      'facilities',
      { name: 'Hall', type: 'hall', capacity: 300, isAvailable: 1, status: 'UNDER_MAINTENANCE' },
      { name: 'Lab', type: 'LAB', capacity: 40, isAvailable: 0, status: 'AVAILABLE' },
      { name: 'Field', type: '', capacity: null, isAvailable: 1, status: 'available' },
    );
    const [projector] = await school.put('equipment', { name: 'Projector' });
    const [unit] = await school.put('equipment_units', { parentId: projector.id, label: '#2', status: 'in_use' });
    const log = (itemType: string, itemId: string, extra = {}) => ({
      itemType,
      itemTypeRef: itemType,
      itemId,
      issue: 'Broken',
      dateReported: '2026-02-03',
      ...extra,
    });
    await school.put(
      'maintenance_logs',
      log('Facility', hall.id, { status: 'resolved', dateReported: '2026-02-04' }),
      log('EquipmentUnit', unit.id, { issue: '', dateReported: '2026-03-01', status: 'pending' }),
      log('Vehicle', 'sold-long-ago', { status: 'PENDING' }),
      log('Vehicle', 'sold-long-ago', { status: 'IN_PROGRESS', dateReported: '2026-01-20' }),
      log('Vehicle', 'sold-long-ago', { dateReported: '2025-05-05' }),
    );
    const [term] = await school.put('terms', { ...TERM });
    const section = await loadAssetsSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      Facilities: '3',
      'Facilities out of use': '2',
      'Equipment kinds': '1',
      'Equipment units': '1',
      'Maintenance logs': '4',
      'Open issues': '3',
      Resolved: '1',
    });
    expect(tileOf(section, 'Facilities').hint).toBe('Capacity 340');
    expect(tileOf(section, 'Resolved').hint).toBe('25% of logs');
    expect(bestOf(section, 'Most reported item')).toMatchObject({ name: 'Unknown item', value: '2 logs' });
    expect(rowsOf(section, 'logs').map((r) => [r.reported, r.item, r.issue, r.status])).toEqual([
      ['2026-03-01', 'Projector #2', '—', 'Pending'],
      ['2026-02-04', 'Hall', 'Broken', 'Resolved'],
      ['2026-02-03', 'Vehicle', 'Broken', 'Pending'],
      ['2026-01-20', 'Vehicle', 'Broken', 'In progress'],
    ]);
    expect(rowsOf(section, 'open')).toHaveLength(3);
    expect(chartOf(section, 'Facilities by type')?.labels.sort()).toEqual(['Hall', 'Lab', 'Not set']);
  });
  it('counts equipment and logs pulled without a school as the school’s own', async () => {
    const school = newSchool();
    const [drill] = await school.put('equipment', { name: 'Drill' });
    const [log] = await school.put('maintenance_logs', {
      itemType: 'Equipment',
      itemTypeRef: 'Equipment',
      itemId: drill.id,
      issue: 'Worn bit',
      dateReported: '2019-01-01',
    });
    await setRaw('equipment', drill.id, 'school_id', null);
    await setRaw('maintenance_logs', log.id, 'school_id', null);
    const section = await loadAssetsSection(await school.context());
    expect(tileValues(section)).toMatchObject({ 'Equipment kinds': '1', 'Maintenance logs': '1' });
    expect(bestOf(section, 'Most reported item')).toMatchObject({ name: 'Drill', value: '1 logs' });
  });
});

describe('Events, awards and clubs', () => {
  it('counts an unnamed awardee among the people awarded but lists only the named; bad JSON counts 0', async () => {
    const school = newSchool();
    const [term] = await school.put('terms', { ...TERM });
    const [pupil] = await school.put('students', { firstName: 'Zainab', lastName: 'Bello' });
    const [coach] = await school.put('teachers', { firstName: 'Emeka', lastName: 'Okafor' });
    const [prize, medal] = await school.put(
      'awards',
      { title: 'Best pupil', description: '', category: 'ACADEMIC' },
      { title: 'Sports medal', description: '', category: 'SPORTS' },
      { title: 'Never given', description: '', category: 'OTHER' },
    );
    const give = (award: { id: string }, awardee: object, termId = term.id) => ({ awardId: award.id, awardee, termId });
    await school.put(
      'award_assignments',
      give(prize, { id: pupil.id, model: 'STUDENT' }),
      give(medal, { id: pupil.id, model: 'student' }),
      give(medal, { id: coach.id, model: 'Teacher' }),
      give(medal, { id: 'left-the-school', model: 'STUDENT' }),
      give(prize, { id: pupil.id, model: 'STUDENT' }, 'other-term'),
    );
    const [, drama] = await school.put(
      'clubs',
      { name: 'Chess', category: 'ACADEMIC', members: ['a', 'b', 'c'] },
      { name: 'Drama', category: null, members: [] },
    );
    await setRaw('clubs', drama.id, 'member_ids', '{broken');
    const [vote, spoilt] = await school.put(
      'vote_sessions',
      { termId: term.id, title: 'Head girl', decidedBy: 'x', initiatedBy: 'y' },
      { termId: term.id, title: 'Head boy', decidedBy: 'x', initiatedBy: 'y' },
    );
    await setRaw('vote_sessions', vote.id, 'vote_records', '[{"v":1},{"v":2}]');
    await setRaw('vote_sessions', spoilt.id, 'vote_records', 'not json');
    await school.put(
      'events',
      {
        title: 'Sports day',
        description: '',
        type: 'SPORTS',
        category: 'SCHOOL',
        startDate: '2026-03-10',
        termId: term.id,
      },
      { title: '', description: '', type: '', category: 'MEETING', startDate: '', termId: term.id },
      { title: 'Old', description: '', type: 'SPORTS', category: 'SCHOOL', startDate: '2025-03-10' },
    );
    const section = await loadCommunitySection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toMatchObject({
      Events: '2',
      'Awards given': '4',
      'People awarded': '3',
      'Award types': '3',
      'Votes held': '2',
      Clubs: '2',
    });
    expect(tileOf(section, 'Votes held').hint).toBe('2 ballots');
    expect(tileOf(section, 'Clubs').hint).toBe('3 members');
    expect(rowsOf(section, 'awardees')).toEqual([
      { name: 'Zainab Bello', kind: 'Student', awards: 2, to: `/admin/students/${pupil.id}` },
      { name: 'Emeka Okafor', kind: 'Teacher', awards: 1 },
    ]);
    expect(rowsOf(section, 'clubs').map((c) => [c.club, c.category, c.members])).toEqual([
      ['Chess', 'Academic', 3],
      ['Drama', 'Not set', 0],
    ]);
    expect(rowsOf(section, 'events').map((e) => [e.date, e.event, e.type])).toEqual([
      ['2026-03-10', 'Sports day', 'Sports'],
      ['—', '—', 'Meeting'],
    ]);
    expect(chartOf(section, 'Events by month')).toMatchObject({ labels: ['2026-03', 'No date'] });
    expect(chartOf(section, 'Awards given')).toMatchObject({ labels: ['Sports medal', 'Best pupil'] });
    expect(bestOf(section, 'Most given award')).toMatchObject({ name: 'Sports medal', value: '3 times' });
    expect(bestOf(section, 'Largest club')).toMatchObject({ name: 'Chess', value: '3 members' });
    expect(bestOf(section, 'Busiest vote')).toMatchObject({ name: 'Head girl', value: '2 ballots' });
  });
});
