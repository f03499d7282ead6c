import { PERSON_TITLES } from '@/core/format/personName';
import { KitInput } from '@/core/ui/compact/kit';

export const STAFF_TITLE_MAX = 20;

export interface StaffTitleInputProps {
  value: string | null | undefined;
  onChange: (text: string) => void;
  className?: string;
  disabled?: boolean;
  listId?: string;
  id?: string;
}

/** The free-text title of a staff form, with the usual titles offered as suggestions. */
export function StaffTitleInput({
  value,
  onChange,
  className,
  disabled,
  listId = 'staff-title-options',
  id,
}: StaffTitleInputProps) {
  return (
    <>
      <KitInput
        id={id}
        className={className}
        value={value ?? ''}
        maxLength={STAFF_TITLE_MAX}
        placeholder="Mr, Mrs, Miss, Dr…"
        list={listId}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      />
      <datalist id={listId}>
        {PERSON_TITLES.map((title) => (
          <option key={title} value={title} />
        ))}
      </datalist>
    </>
  );
}
