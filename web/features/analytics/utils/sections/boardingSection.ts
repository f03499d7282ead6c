/** "Hostel and transport": beds and boarders by ward, the vehicles, and the trips of the chosen period. */
import { adminLinks } from '@/core/app/routes/roleLinks';
import {
  analyticsSelect,
  analyticsSelectOne,
  best,
  countChart,
  detailTable,
  enumLabel,
  finishSection,
  formatCount,
  formatPercent,
  notDeletedSql,
  percentOf,
  termDateFilter,
  tile,
  toNumber,
  type AnalyticsContext,
  type AnalyticsSection,
} from '@/core/data/analytics/schoolAnalytics';
import { codeSql, countWhen, orDash, sumOf } from './sectionSql';

interface WardRow {
  id: string;
  name: string | null;
  rooms: number;
  beds: number;
  boarders: number;
}

const vehicleNameSql = (alias: string) => `COALESCE(NULLIF(TRIM(${alias}.name), ''), ${alias}.registration_number)`;

export async function loadBoardingSection(context: AnalyticsContext): Promise<AnalyticsSection> {
  const school = context.schoolId;
  const started = termDateFilter(context, 'tr.start_time');
  const trips = `FROM trip_sessions tr WHERE tr.school_id = ? AND ${notDeletedSql('tr')}${started.sql}`;
  const tripParams = [school, ...started.params];
  const [wards, vehicles, totals, byVehicle] = await Promise.all([
    analyticsSelect<WardRow>(
      context,
      `SELECT w.id AS id, w.name AS name, COALESCE(r.rooms, 0) AS rooms, COALESCE(r.beds, 0) AS beds,
         (SELECT COUNT(*) FROM room_allocations a WHERE a.ward_id = w.id AND ${notDeletedSql('a')}
           AND ${codeSql('a.status')} = 'ACTIVE') AS boarders
       FROM wards w
       LEFT JOIN (SELECT r.ward_id AS wardId, COUNT(*) AS rooms, COALESCE(SUM(r.capacity), 0) AS beds
         FROM rooms r WHERE ${notDeletedSql('r')} GROUP BY r.ward_id) r ON r.wardId = w.id
       WHERE w.school_id = ? AND ${notDeletedSql('w')} ORDER BY w.name COLLATE NOCASE`,
      [school],
    ),
    analyticsSelect<{ id: string; name: string | null; seats: number; status: string | null }>(
      context,
      `SELECT v.id AS id, ${vehicleNameSql('v')} AS name, v.seating_capacity AS seats, ${codeSql('v.status')} AS status
       FROM transportation v WHERE v.school_id = ? AND ${notDeletedSql('v')} ORDER BY name COLLATE NOCASE`,
      [school],
    ),
    analyticsSelectOne<{
      trips: number;
      completed: number;
      passengers: number;
      fuel: number;
      distance: number;
      issues: number;
    }>(
      context,
      `SELECT COUNT(*) AS trips, ${countWhen(`${codeSql('tr.status')} = 'COMPLETED'`)} AS completed,
         COALESCE(SUM(tr.passenger_count), 0) AS passengers, COALESCE(SUM(tr.fuel_used), 0) AS fuel,
         COALESCE(SUM(CASE WHEN tr.end_odometer > tr.start_odometer THEN tr.end_odometer - tr.start_odometer
           ELSE 0 END), 0) AS distance,
         ${countWhen(`TRIM(COALESCE(tr.issues_reported, '')) <> ''`)} AS issues
       ${trips}`,
      tripParams,
    ),
    analyticsSelect<{ id: string; name: string | null; trips: number; passengers: number }>(
      context,
      `SELECT v.id AS id, ${vehicleNameSql('v')} AS name, COUNT(*) AS trips,
         COALESCE(SUM(tr.passenger_count), 0) AS passengers
       FROM trip_sessions tr JOIN transportation v ON v.id = tr.vehicle_id
       WHERE tr.school_id = ? AND ${notDeletedSql('tr')}${started.sql}
       GROUP BY v.id ORDER BY trips DESC, name COLLATE NOCASE`,
      tripParams,
    ),
  ]);

  const filled = wards.map((w) => ({ ...w, fill: percentOf(w.boarders, w.beds) }));
  const beds = sumOf(wards, (w) => w.beds);
  const boarders = sumOf(wards, (w) => w.boarders);
  const seats = sumOf(vehicles, (v) => v.seats);
  const fullest = filled
    .filter((w): w is typeof w & { fill: number } => w.fill !== null)
    .sort((a, b) => b.fill - a.fill)[0];
  const busiest = byVehicle[0];
  const perStatus = new Map<string, number>();
  for (const v of vehicles) perStatus.set(enumLabel(v.status), (perStatus.get(enumLabel(v.status)) ?? 0) + 1);
  const issues = toNumber(totals.issues);
  const wardLink = (id: string) => adminLinks.hostelWard(String(id));
  const vehicleLink = (id: string) => adminLinks.vehicle(String(id));

  return finishSection({
    key: 'boarding',
    title: 'Hostel and transport',
    route: adminLinks.assetHostel(),
    routeLabel: 'Open hostel',
    tiles: [
      tile('Wards', formatCount(wards.length), { detail: 'wards' }),
      tile('Rooms', formatCount(sumOf(wards, (w) => w.rooms))),
      tile('Beds', formatCount(beds)),
      tile(
        'Boarders',
        formatCount(boarders),
        beds > 0 ? { hint: `${formatPercent(percentOf(boarders, beds))} full` } : {},
      ),
      tile('Free beds', formatCount(Math.max(beds - boarders, 0))),
      tile('Vehicles', formatCount(vehicles.length), {
        hint: `${formatCount(seats)} seats`,
        to: adminLinks.assetTransport(),
      }),
      tile('Trips', formatCount(totals.trips), {
        hint: `${formatCount(totals.completed)} completed`,
        detail: 'vehicles',
      }),
      tile('Passengers carried', formatCount(totals.passengers)),
      tile('Distance covered', `${formatCount(totals.distance)} km`),
      tile('Fuel used', `${formatCount(totals.fuel)} L`),
      tile('Trips with issues', formatCount(issues), issues > 0 ? { tone: 'amber' } : {}),
    ],
    bests: [
      fullest &&
        best('Fullest ward', orDash(fullest.name), `${formatPercent(fullest.fill)} full`, {
          neutral: true,
          to: wardLink(fullest.id),
        }),
      busiest &&
        best('Busiest vehicle', orDash(busiest.name), `${formatCount(busiest.trips)} trips`, {
          to: vehicleLink(busiest.id),
        }),
    ],
    charts: [
      {
        type: 'bar',
        title: 'Beds and boarders by ward',
        labels: wards.map((w) => orDash(w.name)),
        series: [
          { label: 'Beds', data: wards.map((w) => toNumber(w.beds)) },
          { label: 'Boarders', data: wards.map((w) => toNumber(w.boarders)) },
        ],
      },
      countChart(
        'doughnut',
        'Vehicles by status',
        [...perStatus].map(([label, count]) => ({ label, count })),
      ),
      countChart(
        'bar',
        'Trips by vehicle',
        byVehicle.map((v) => ({ label: orDash(v.name), count: v.trips })),
        'Trips',
      ),
    ],
    details: {
      wards: detailTable(
        'Wards',
        [
          { key: 'ward', label: 'Ward' },
          { key: 'rooms', label: 'Rooms', align: 'right' },
          { key: 'beds', label: 'Beds', align: 'right' },
          { key: 'boarders', label: 'Boarders', align: 'right' },
          { key: 'full', label: 'Full', align: 'right' },
        ],
        filled.map((w) => ({
          ward: orDash(w.name),
          rooms: toNumber(w.rooms),
          beds: toNumber(w.beds),
          boarders: toNumber(w.boarders),
          full: formatPercent(w.fill),
          to: wardLink(w.id),
        })),
      ),
      vehicles: detailTable(
        'Trips by vehicle',
        [
          { key: 'vehicle', label: 'Vehicle' },
          { key: 'trips', label: 'Trips', align: 'right' },
          { key: 'passengers', label: 'Passengers', align: 'right' },
        ],
        byVehicle.map((v) => ({
          vehicle: orDash(v.name),
          trips: toNumber(v.trips),
          passengers: toNumber(v.passengers),
          to: vehicleLink(v.id),
        })),
      ),
    },
  });
}
