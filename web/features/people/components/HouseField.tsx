import { houseKey, SCHOOL_HOUSE_NAME_MAX } from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { Input } from '@/core/ui/kit/Input';
import { useSchoolHouseNames } from '../hooks/useSchoolHouseNames';

export interface HouseFieldProps {
  schoolId: string;
  isOnline: boolean;
  /** The house's name, as the House Cup and the sports meets match it (any case). */
  value: string;
  setValue: (house: string) => void;
}

/**
 * The student's house: a choice of the school's houses once the server has named them, else the
 * name as text (offline, or when the houses cannot be read), so the record's house is never lost.
 */
export function HouseField({ schoolId, isOnline, value, setValue }: HouseFieldProps) {
  const { names, nameById, loading } = useSchoolHouseNames(schoolId, isOnline);
  if (!names && !loading) {
    return (
      <Input
        value={value}
        setValue={(house) => setValue(String(house))}
        type="text"
        min={0}
        len={SCHOOL_HOUSE_NAME_MAX}
        useValue
        placeholderIfValid="House"
      />
    );
  }
  // A house kept by its id shows as its name; the record keeps what it holds until another is chosen.
  const key = houseKey(nameById.get(value) ?? value);
  const listed = names?.find((name) => houseKey(name) === key);
  // A house the list lacks (renamed, removed, typed at the staff desk) stays on offer: saving keeps it.
  const kept = key && !listed ? value : null;
  return (
    <select
      aria-label="House"
      value={listed ?? kept ?? ''}
      disabled={loading}
      onChange={(event) => setValue(event.target.value)}
    >
      <option value="">House</option>
      {kept && <option value={kept}>{titleCase(kept)}</option>}
      {(names ?? []).map((name) => (
        <option key={name} value={name}>
          {titleCase(name)}
        </option>
      ))}
    </select>
  );
}
