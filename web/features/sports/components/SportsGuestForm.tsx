import { useState } from 'react';
import { ATHLETE_NAME_MAX, GUEST_SCHOOL_MAX } from '@qen/contract';
import { KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { ADD_SPORTS_ATHLETE } from '../api/meetParts';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { ATHLETE_GENDERS } from '../utils/sportsFormat';
import { SportsCard } from './SportsCard';

export const GIVE_NAMES = "Give the athlete's first and last name.";
export const GIVE_SCHOOL = 'Give the invited school this guest comes from.';
const GENDER_OPTIONS = Object.entries(ATHLETE_GENDERS) as Array<[string, string]>;

/** "Add someone else": a guest of an invited school, or an athlete without a student record. */
export function SportsGuestForm({ meet }: { meet: SportsMeet }) {
  const { busy, run, notify } = useSportsMeet();
  const [firstName, setFirstName] = useState('');
  const [lastName, setLastName] = useState('');
  const [gender, setGender] = useState('MALE');
  const [houseId, setHouseId] = useState('');
  const [guestSchool, setGuestSchool] = useState('');
  const listId = `invited-schools-${meet.id}`;
  const add = async () => {
    if (!firstName.trim() || !lastName.trim()) return notify('error', GIVE_NAMES);
    if (!houseId && !guestSchool.trim()) return notify('error', GIVE_SCHOOL);
    const input = {
      firstName: firstName.trim(),
      lastName: lastName.trim(),
      gender,
      houseId: houseId || null,
      guestSchool: guestSchool.trim() || null,
    };
    if (await run(ADD_SPORTS_ATHLETE, { meetId: meet.id, input }, 'Athlete added.')) {
      setFirstName('');
      setLastName('');
    }
  };
  return (
    <SportsCard
      title="Add someone else"
      hint="For a guest from an invited school, or an athlete with no student record. Guests can win medals but score no house points."
    >
      <form
        onSubmit={(e) => {
          e.preventDefault();
          void add();
        }}
      >
        <KitField label="First name">
          <KitInput
            value={firstName}
            required
            maxLength={ATHLETE_NAME_MAX}
            onChange={(e) => setFirstName(e.target.value)}
          />
        </KitField>
        <KitField label="Last name">
          <KitInput
            value={lastName}
            required
            maxLength={ATHLETE_NAME_MAX}
            onChange={(e) => setLastName(e.target.value)}
          />
        </KitField>
        <KitField label="Gender">
          <KitSelect value={gender} options={GENDER_OPTIONS} onChange={(e) => setGender(e.target.value)} />
        </KitField>
        <KitField label="House">
          <KitSelect
            value={houseId}
            options={[['', 'None (a guest)'] as const, ...meet.houses.map((h) => [h.id, h.name] as const)]}
            onChange={(e) => setHouseId(e.target.value)}
          />
        </KitField>
        <KitField label="Invited school">
          <KitInput
            value={guestSchool}
            list={listId}
            required={!houseId}
            maxLength={GUEST_SCHOOL_MAX}
            placeholder={houseId ? 'Optional' : 'Where the guest is from'}
            onChange={(e) => setGuestSchool(e.target.value)}
          />
        </KitField>
        <datalist id={listId}>
          {meet.invitedSchools.map((school) => (
            <option key={school.name} value={school.name} />
          ))}
        </datalist>
        <KitButton disabled={busy} onClick={() => void add()}>
          Add athlete
        </KitButton>
      </form>
    </SportsCard>
  );
}
