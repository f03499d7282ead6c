/**
 * The Analytics page's two house sections: house points given and taken away with each house's
 * standing, and the interhouse sports meets with the points each house won there.
 */
import { refId } from '../../sync/projection.js';
import { HOUSE_POINT_AWARDS, SCHOOL_HOUSES } from '../grades/index.js';
import { meetStandings, partsOf, SPORTS_ATHLETES, SPORTS_MEETS, SPORTS_RESULTS } from '../sports/index.js';
import { live } from '../../shared/schoolDay.js';
import {
  count,
  countChart,
  dayOf,
  enumLabel,
  text,
  first,
  num,
  within,
  type Section,
  type Place,
} from './sectionParts.js';

export function pointsSection(place: Place): Section {
  const houses = live(place.storage, SCHOOL_HOUSES, place.schoolId);
  const names = new Map(houses.map((h) => [h.id, text(h.data.name) || 'House']));
  const awards = within(place, HOUSE_POINT_AWARDS, 'at');
  const given = awards.filter((a) => num(a.data.amount) > 0);
  const taken = awards.filter((a) => num(a.data.amount) < 0);
  const standings = houses
    .map((h) => ({ id: h.id, name: names.get(h.id)!, points: num(h.data.housePoints) }))
    .sort((a, b) => b.points - a.points);
  const inPeriod = (id: string) =>
    awards.filter((a) => refId(a.data.house) === id).reduce((s, a) => s + num(a.data.amount), 0);
  return {
    key: 'points',
    title: 'Student points and games',
    note: 'House points given and taken away, and the standing of each house.',
    tiles: [
      { label: 'Houses', value: count(houses.length) },
      { label: 'Points given', value: count(given.reduce((s, a) => s + num(a.data.amount), 0)), detail: 'awards' },
      {
        label: 'Points taken away',
        value: count(Math.abs(taken.reduce((s, a) => s + num(a.data.amount), 0))),
        tone: taken.length ? 'amber' : null,
      },
      { label: 'Point awards', value: count(awards.length), detail: 'awards' },
    ],
    bests: first(standings, (h) => ({
      label: 'Leading house',
      name: h.name,
      value: `${count(h.points)} points`,
      tone: 'best',
    })),
    charts: [
      countChart(
        'bar',
        'House points',
        standings.map((h) => [h.name, h.points]),
        'Points',
      ),
      countChart(
        'bar',
        'Points in this period by house',
        standings.map((h) => [h.name, inPeriod(h.id)]),
        'Points',
      ),
    ],
    details: [
      {
        key: 'awards',
        title: 'House point awards',
        columns: [
          { key: 'house', label: 'House' },
          { key: 'points', label: 'Points', align: 'right' },
          { key: 'reason', label: 'Reason' },
          { key: 'date', label: 'Date' },
        ],
        rows: awards.map((a) => ({
          house: names.get(refId(a.data.house) ?? '') ?? 'House',
          points: num(a.data.amount),
          reason: text(a.data.reason),
          date: dayOf(a.data.at),
        })),
      },
    ],
  };
}

export function sportsSection(place: Place): Section {
  const meets = within(place, SPORTS_MEETS, 'startDate');
  const ofMeets = (collection: string) => meets.flatMap((meet) => partsOf(place.storage, collection, meet));
  const athletes = ofMeets(SPORTS_ATHLETES);
  const results = ofMeets(SPORTS_RESULTS);
  // Points come from the meets' own standings: each meet scores its results by its points table.
  const pointsByHouse = new Map<string, number>();
  for (const meet of meets) {
    for (const row of meetStandings(place.storage, meet)) {
      pointsByHouse.set(row.house.id, (pointsByHouse.get(row.house.id) ?? 0) + row.totalPoints);
    }
  }
  const schoolHouses = live(place.storage, SCHOOL_HOUSES, place.schoolId);
  const houses = schoolHouses.map((h) => text(h.data.name) || 'House');
  const points = schoolHouses.map((h) => pointsByHouse.get(h.id) ?? 0);
  const athletesOf = (houseId: string) => athletes.filter((a) => refId(a.data.houseId) === houseId).length;
  const ranked = houses.map((h, i) => [h, points[i]] as [string, number]).sort((a, b) => b[1] - a[1]);
  return {
    key: 'sports',
    title: 'Interhouse sports',
    note: 'Meets held, athletes entered and the points each house won.',
    tiles: [
      { label: 'Sports meets', value: count(meets.length), detail: 'meets' },
      { label: 'Athletes', value: count(new Set(athletes.map((a) => text(a.data.studentId))).size) },
      { label: 'Results recorded', value: count(results.length) },
    ],
    bests:
      ranked[0] && ranked[0][1] > 0
        ? first(ranked, ([name, n]) => ({ label: 'Top house', name, value: `${count(n)} points`, tone: 'best' }))
        : [],
    charts: [
      countChart(
        'bar',
        'Sports points by house',
        houses.map((h, i) => [h, points[i]]),
        'Points',
      ),
      countChart(
        'bar',
        'Athletes by house',
        schoolHouses.map((h, i) => [houses[i], athletesOf(h.id)]),
        'Athletes',
      ),
    ],
    details: [
      {
        key: 'meets',
        title: 'Sports meets',
        columns: [
          { key: 'name', label: 'Meet' },
          { key: 'date', label: 'Date' },
          { key: 'status', label: 'Status' },
        ],
        rows: meets.map((m) => ({
          name: text(m.data.name) || 'Sports meet',
          date: dayOf(m.data.startDate),
          status: enumLabel(m.data.status),
        })),
      },
    ],
  };
}
