/**
 * The demo school's rooms, halls, laboratories and grounds besides the three the timetables share
 * (`DEMO_FACILITIES`), and the events booked in the hall, so the assets pages have something to
 * show: one laboratory in use, one under maintenance, some shared across classes.
 */
import { DAY_MS, utcDayKey } from '@qen/contract';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** More about the three shared facilities than the timetables need. */
export const DEMO_FACILITY_DETAILS: Readonly<Record<string, Record<string, unknown>>> = {
  'Main Hall': {
    description: 'Assemblies, examinations and the prize-giving day.',
    group: 'Halls',
    shared: true,
    isAvailable: true,
    features: ['Public address system', 'Stage', 'Ceiling fans'],
  },
  'Science Lab': {
    description: 'Integrated science practicals for the junior classes.',
    group: 'Science',
    isAvailable: true,
    features: ['Gas taps', 'Fume cupboard', 'Sinks'],
  },
  'Sports Field': {
    description: 'Football pitch with a 400 m running track around it.',
    group: 'Sports',
    shared: true,
    isAvailable: true,
    features: ['Running track', 'Goal posts'],
  },
};

export const DEMO_MORE_FACILITIES: ReadonlyArray<Record<string, unknown>> = [
  {
    name: 'Classroom Block A',
    type: 'CLASSROOM',
    location: 'North wing',
    capacity: 240,
    group: 'Academic',
    status: 'OPERATIONAL',
    isAvailable: true,
    features: ['Whiteboards', 'Ceiling fans'],
  },
  {
    name: 'Classroom Block B',
    type: 'CLASSROOM',
    location: 'South wing',
    capacity: 200,
    group: 'Academic',
    status: 'OPERATIONAL',
    isAvailable: true,
    features: ['Whiteboards'],
  },
  {
    name: 'Chemistry Laboratory',
    type: 'LABORATORY',
    location: 'Block C, ground floor',
    capacity: 36,
    group: 'Science',
    status: 'UNDER_MAINTENANCE',
    isAvailable: false,
    description: 'Closed while the fume cupboards are replaced.',
    features: ['Fume cupboard', 'Eye-wash station'],
  },
  {
    name: 'Physics Laboratory',
    type: 'LABORATORY',
    location: 'Block C, first floor',
    capacity: 36,
    group: 'Science',
    status: 'IN_USE',
    isAvailable: false,
    description: 'SS 2 practical examinations run here this week.',
    features: ['Optics benches', 'Power supplies'],
  },
  {
    name: 'Library Room',
    type: 'LIBRARY',
    location: 'Block A, first floor',
    capacity: 80,
    group: 'Academic',
    status: 'OPERATIONAL',
    isAvailable: true,
    shared: true,
    features: ['Reading tables', 'Air conditioning'],
  },
  {
    name: 'ICT Room',
    type: 'LAB',
    location: 'Block B, first floor',
    capacity: 30,
    group: 'Science',
    status: 'OPERATIONAL',
    isAvailable: true,
    shared: true,
    features: ['30 desktop computers', 'Projector', 'Air conditioning'],
  },
  {
    name: 'Music Room',
    type: 'ROOM',
    location: 'Arts block',
    capacity: 40,
    group: 'Arts',
    status: 'AVAILABLE',
    isAvailable: true,
    features: ['Piano', 'Drum set'],
  },
  {
    name: 'Basketball Court',
    type: 'COURT',
    location: 'Beside the sports field',
    capacity: 60,
    group: 'Sports',
    status: 'OPERATIONAL',
    isAvailable: true,
    features: ['Floodlights'],
  },
  {
    name: 'Art Studio',
    type: 'ROOM',
    location: 'Arts block',
    capacity: 35,
    group: 'Arts',
    status: 'CLOSE',
    isAvailable: false,
    description: 'Closed until the new term.',
    features: [],
  },
];

/** Events held in the hall, some past and some to come, relative to today. */
export function seedDemoHallBookings(put: Put, place: { hallId: string; termId: string; today: Date }): void {
  const base = Date.parse(`${utcDayKey(place.today.getTime())}T00:00:00Z`);
  const bookings: Array<[string, number, string, string, string]> = [
    ['Inter-house debate', -9, 'ACADEMIC', '10:00', '12:00'],
    ['PTA meeting', 4, 'MEETING', '14:00', '16:00'],
    ['Cultural day rehearsal', 11, 'CULTURAL', '13:00', '15:00'],
    ['Prize-giving day', 25, 'CEREMONY', '10:00', '14:00'],
  ];
  for (const [title, days, type, startTime, endTime] of bookings) {
    const day = utcDayKey(base + days * DAY_MS);
    put('events', {
      title,
      description: `${title} in the Main Hall.`,
      type,
      category: 'SCHOOL_EVENT',
      startDate: day,
      endDate: day,
      startTime,
      endTime,
      termId: place.termId,
      facility: { id: place.hallId },
    });
  }
}
