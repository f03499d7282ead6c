/** What the hostel screens work out from their records: figures, counts, bed rules and photo lists. */
import { titleCase } from '@/core/format/textCase';
import type { HostelStats } from '../api/hostel';

export interface WardRecord extends Record<string, unknown> {
  id: string;
  name?: string | null;
  sex?: string | null;
  status?: string | null;
  description?: string | null;
  warden?: { id?: string; firstName?: string | null; lastName?: string | null } | null;
  totalRooms?: number | null;
  totalCapacity?: number | null;
  currentOccupancy?: number | null;
}

export interface Occupant {
  id: string;
  studentId?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  dateAllocated?: string | null;
}

export interface RoomRecord extends Record<string, unknown> {
  id: string;
  ward?: { id?: string; name?: string | null } | string | null;
  roomNumber?: string | null;
  floor?: string | null;
  capacity?: number | null;
  status?: string | null;
  images?: string[] | null;
  currentOccupancy?: number | null;
  occupants?: Occupant[] | null;
  openMaintenanceCount?: number | null;
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const sum = (wards: readonly WardRecord[], field: 'totalRooms' | 'totalCapacity' | 'currentOccupancy') =>
  wards.reduce((total, ward) => total + count(ward[field]), 0);

export interface HostelFigures {
  wards: number;
  rooms: number;
  occupancy: number;
  capacity: number;
  maintenance: number;
  duties: number;
}

/**
 * The dashboard's figures: the server's where it answered, else what the local wards add up to
 * (maintenance and duties are the server's alone, 0 without it).
 */
export function hostelFigures(
  stats: Partial<HostelStats> | null | undefined,
  wards: readonly WardRecord[],
): HostelFigures {
  const pick = (value: unknown, fallback: number) => (typeof value === 'number' ? value : fallback);
  return {
    wards: pick(stats?.totalWards, wards.length),
    rooms: pick(stats?.totalRooms, sum(wards, 'totalRooms')),
    occupancy: pick(stats?.currentOccupancy, sum(wards, 'currentOccupancy')),
    capacity: pick(stats?.totalCapacity, sum(wards, 'totalCapacity')),
    maintenance: pick(stats?.openMaintenanceCount, 0),
    duties: pick(stats?.scheduledDutiesToday, 0),
  };
}

/** "1 room", "2 rooms". */
export const roomCountText = (n: number) => `${n} room${n === 1 ? '' : 's'}`;

/** "1 open issue", "3 open issues". */
export const openIssueText = (n: number) => `${n} open issue${n === 1 ? '' : 's'}`;

/** The ward's line under its name: its occupancy, its warden, and (optionally) its rooms. */
export function wardLine(ward: WardRecord, withRooms = true): string {
  const warden = ward.warden && (ward.warden.firstName || ward.warden.lastName);
  const parts = [
    titleCase(ward.sex ?? 'MIXED'),
    warden
      ? ` · Warden: ${`${ward.warden?.firstName ?? ''} ${ward.warden?.lastName ?? ''}`.trim()}`
      : ' · No warden assigned',
  ];
  if (withRooms) parts.push(` · ${roomCountText(count(ward.totalRooms))}`);
  return parts.join('');
}

/** Whether a bed of the room may be allocated: the room is open and has one free. */
export function canAllocate(room: Pick<RoomRecord, 'status' | 'capacity' | 'currentOccupancy'>): boolean {
  return (room.status ?? 'AVAILABLE') === 'AVAILABLE' && count(room.currentOccupancy) < capacityOf(room);
}

/** Whether the room has a bed nobody sleeps in (the desk's rule; the server still checks the status). */
export const hasFreeBed = (room: Pick<RoomRecord, 'capacity' | 'currentOccupancy'>) =>
  count(room.currentOccupancy) < capacityOf(room);

export const capacityOf = (room: Pick<RoomRecord, 'capacity'>) =>
  typeof room.capacity === 'number' ? room.capacity : 4;

/** Beds as typed: a whole number of 1 or more, else 1. */
export function parseBeds(text: string): number {
  const beds = Number.parseInt(text.trim(), 10);
  return Number.isFinite(beds) && beds >= 1 ? beds : 1;
}

/** The photos with `address` added at the end, or null when it is already there (nothing to save). */
export function withPhoto(images: readonly string[] | null | undefined, address: string): string[] | null {
  const list = [...(images ?? [])];
  return list.includes(address) ? null : [...list, address];
}

export const withoutPhoto = (images: readonly string[] | null | undefined, address: string) =>
  (images ?? []).filter((image) => image !== address);

/** The ward id a room names, whichever form the reference takes. */
export const wardIdOf = (room: RoomRecord): string | undefined =>
  typeof room.ward === 'string' ? room.ward : (room.ward?.id ?? undefined);

export const personName = (person: { firstName?: string | null; lastName?: string | null } | null | undefined) =>
  `${person?.firstName ?? ''} ${person?.lastName ?? ''}`.trim();
