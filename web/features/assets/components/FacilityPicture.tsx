import { useObjectAddress } from '@/core/ui/images/useObjectAddress';

/** A facility picture: its link, or one picked offline read from this computer's store of pictures. */
export function FacilityPicture({
  picture,
  alt = '',
  className,
}: {
  picture: string;
  alt?: string;
  className?: string;
}) {
  const address = useObjectAddress(picture);
  if (!address) return <span className={className}>{alt || 'Picture kept on this computer'}</span>;
  return <img className={className} src={address} alt={alt} />;
}
