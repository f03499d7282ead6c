import styles from './Avatar.module.css';

export interface AvatarProps {
  firstName?: string | null;
  lastName?: string | null;
  image?: string | null;
  /** Width and height in pixels. */
  size?: number;
}

/** The first letters of the two names, in capitals; an absent name adds nothing. */
export function initialsOf(firstName?: string | null, lastName?: string | null): string {
  return `${(firstName ?? '').charAt(0)}${(lastName ?? '').charAt(0)}`.toUpperCase();
}

/** A person's picture, or their initials in a box of the same size. */
export function Avatar({ firstName, lastName, image, size = 38 }: AvatarProps) {
  const name = [firstName, lastName].filter(Boolean).join(' ');
  if (image) {
    return <img className={styles.avatar} src={image} alt={name} width={size} height={size} />;
  }
  return (
    <span
      className={styles.avatar}
      role="img"
      aria-label={name || undefined}
      style={{ width: size, height: size, fontSize: size * 0.32 }}
    >
      {initialsOf(firstName, lastName)}
    </span>
  );
}
